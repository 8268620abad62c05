#pragma once

// The extract-video job (kind 3): the job's fragment of one input into an AVI file. The
// normal mode decodes the fragment on a timeline and encodes it with the chosen encoders,
// effects and logo. The fast mode, for AVI inputs, copies the compressed video as it is from
// the key frame at or before the start (demux, mux, no decoding). With audio it runs in two
// phases: the copy goes to a temporary file first, then the second phase joins it with the
// input's sound for the same span, re-encoded, into the output.

#include <memory>
#include <string>

#include "engine/encoders/CodecCatalogue.h"
#include "engine/jobs/AudioJob.h"
#include "engine/jobs/FragmentPlan.h"
#include "engine/jobs/StillImage.h"  // kNoVideoText
#include "engine/model/PageDriver.h"
#include "engine/model/WizardState.h"
#include "engine/output/AviBackEnd.h"
#include "engine/output/OutputFile.h"
#include "engine/output/WrittenSpan.h"
#include "platform/editing/GroupRender.h"
#include "platform/editing/MediaDet.h"
#include "platform/editing/Timeline.h"
#include "platform/system/RegularFile.h"

class JobObject;

class CExtractVideoJob {
public:
    CExtractVideoJob(const JobObject& job, WizardState& state, IPageDriver& pages,
                     const CodecCatalogue& catalogue);
    ~CExtractVideoJob();

    JobEnd Run();

private:
    struct CopyLinks;

    bool Fast() const { return state_.fastMode == 1; }
    bool WithAudio() const { return state_.withAudio == 1 && inputHasAudio_; }
    bool TwoPhases() const { return Fast() && WithAudio(); }
    JobEnd Probe();
    JobEnd ShowPages();
    bool CheckOutput();
    bool BuildTimeline();
    bool BuildCopy();
    JobEnd RunGraph();
    JobEnd RunSecondPhase();
    JobEnd Fail(const std::string& text);

    const JobObject& job_;
    WizardState& state_;
    IPageDriver& pages_;
    const CodecCatalogue& catalogue_;

    // The input as checked before the pages; every graph reads it by its Location().
    RegularFile input_;
    editing::MediaDetFacts facts_;
    bool inputHasAudio_ = false;
    double probedFrameRate_ = 0.0;
    double inPoint_ = 0.0;
    double length_ = 0.0;
    std::string finalPath_;
    // Declared so that the graphs go first: the file and the links outlive their threads.
    // The output, or the first phase's file when there are two.
    OutputFile output_;
    std::unique_ptr<CopyLinks> links_;
    editing::Timeline timeline_;
    FragmentPlan plan_;
    media::ElementRef copyGraph_;
    // What the copy hands its writer, watched before its seek lets the first frame through.
    WrittenSpan copyWritten_;
    std::unique_ptr<editing::GroupRender> engine_;
    AviBackEnd backEnd_;
};
