#pragma once

// The merge-video job (kind 4): the fragments one after the other into one AVI at the output
// size and frame rate, with their audio when asked, the effects element in front of the video
// encoder and the job's logo over the picture. Steps: probe, pages, output check, timeline,
// back end, run, end.

#include <memory>
#include <string>
#include <vector>

#include "engine/encoders/CodecCatalogue.h"
#include "engine/jobs/AudioJob.h"
#include "engine/jobs/FragmentPlan.h"
#include "engine/jobs/StillImage.h"  // kNoVideoText
#include "engine/model/PageDriver.h"
#include "engine/model/WizardState.h"
#include "engine/output/AviBackEnd.h"
#include "engine/output/OutputFile.h"
#include "platform/editing/GroupRender.h"
#include "platform/editing/MediaDet.h"
#include "platform/editing/Timeline.h"

class JobObject;

// What the probe of the fragments gives the pages: the output size (a stream replaces it only
// when it is at least as wide and as high), the highest frame rate and the highest sample
// rate with its channel count. Fills the state's per-fragment marks and source values.
struct MergeProbe {
    double frameRate = 1.0;
    int32_t width = 1;
    int32_t height = 1;
    bool rateFound = false;  // some video stream said its frame rate
    bool videoFound = false;
    bool audioFound = false;
    // The highest rate a video stream said, 0 when none said one.
    double SaidFrameRate() const { return rateFound ? frameRate : 0.0; }
};
MergeProbe CombineMergeFacts(const std::vector<editing::MediaDetFacts>& facts, SourceFacts& state);

class CMergeVideoJob {
public:
    CMergeVideoJob(const JobObject& job, WizardState& state, IPageDriver& pages,
                   const CodecCatalogue& catalogue);
    ~CMergeVideoJob();

    JobEnd Run();

private:
    bool WithAudio() const;
    JobEnd Probe();
    JobEnd ShowPages();
    bool CheckOutput();
    bool BuildTimeline();
    bool BuildBackEnd();
    JobEnd RunGraph();
    JobEnd Fail(const std::string& text);

    const JobObject& job_;
    WizardState& state_;
    IPageDriver& pages_;
    const CodecCatalogue& catalogue_;

    bool NeedsBackdrop() const;

    std::vector<editing::MediaDetFacts> facts_;
    // The checked file of each fragment, open until the graph is gone.
    std::vector<std::shared_ptr<const RegularFile>> files_;
    std::vector<double> lengths_;
    FragmentPlan plan_;
    bool anyAudio_ = false;
    std::string finalPath_;
    // Declared so that the graph goes first: the file outlives its threads.
    OutputFile output_;
    editing::Timeline timeline_;
    media::ElementRef audioCompressor_;
    std::unique_ptr<editing::GroupRender> engine_;
    AviBackEnd backEnd_;
};
