#include "engine/JobRunner.h"

#include <gst/gst.h>

#include <cstdio>

#include "engine/graph/DecoderRanks.h"
#include "engine/graph/GraphError.h"
#include "engine/jobs/AudioJob.h"
#include "engine/jobs/ExtractVideoJob.h"
#include "engine/jobs/JobSteps.h"
#include "engine/jobs/MergeVideoJob.h"
#include "engine/jobs/MixJob.h"
#include "engine/jobs/StillImage.h"
#include "engine/model/JobObject.h"
#include "engine/model/WizardState.h"
#include "engine/output/OutputFile.h"
#include "platform/media/GstInit.h"

namespace {

constexpr char kNoMediaCaption[] = "Warning!";
constexpr char kNoMediaText[] = "Please, install DirectX.";

int ExitCodeOf(JobEnd end) {
    switch (end) {
        case JobEnd::Done:
        case JobEnd::Stopped:
        case JobEnd::Cancelled:
            return 0;
        case JobEnd::NoStream:
        case JobEnd::Failed:
            break;
    }
    return kExitJobFailed;
}

bool HasDecoders() {
    media::InitGStreamer();
    GstElementFactory* decoders = gst_element_factory_find("decodebin");
    if (decoders) gst_object_unref(decoders);
    return decoders != nullptr;
}

void PreferDecoders() {
    // Among decoders of equal rank the decoding bins take the first by name, for MPEG audio
    // libav's: mpg123 decodes the same sound in a fraction of its time and without loading
    // libav's many libraries, which a job that decodes nothing else never needs.
    RaiseDecoderRank("mpg123audiodec", GST_RANK_SECONDARY);
    // jpegdec turns 4:4:4 and 4:2:2 pictures into 4:2:0 on a path that shifts their
    // colours; libav's decoder gives every sampling back as it was coded.
    RaiseDecoderRank("avdec_mjpeg", DecoderRank("jpegdec") + 1);
}

}  // namespace

void CJobRunner::Prologue(const JobObject& job, WizardState& state) {
    state.withAudio = 1;
    state.chosenAudioFormat = -1;
    state.chosenAudioCodec = -1;
    state.chosenVideoCodec = -1;
    state.accepted = state.back = 0;
    state.jobFailed = 0;
    const std::string& input = job.paths[0];
    const size_t slash = input.rfind('/');
    if (state.outputFolder.empty() && slash != std::string::npos)
        state.outputFolder = input.substr(0, slash);
    state.startSeconds = job.start;
    state.endSeconds = job.end;
}

int CJobRunner::RunJob(JobObject& job, WizardState& state) {
    const int32_t kind = state.jobKind;
    if (kind < kFirstJobKind || kind > kLastJobKind) {
        std::fprintf(stderr, "korc: the job file names job kind %d, which korc does not know\n",
                     static_cast<int>(kind));
        return kExitNoJob;
    }
    // The media framework and its decoders are what every job reads with; its editing library
    // starts only for a job that builds a timeline.
    if (!HasDecoders()) {
        ShowOwnedWarning(state.ownerWindow, kNoMediaCaption, kNoMediaText);
        return kExitJobFailed;
    }
    PreferDecoders();
    Prologue(job, state);
    int code = kExitJobFailed;
    switch (static_cast<JobKind>(kind)) {
        case JobKind::ExtractImage:
            code = ExtractImage(job, state);
            break;
        case JobKind::ExtractAudio:
        case JobKind::MergeAudio:
            code = ExitCodeOf(CAudioJob(job, state, pages_, catalogue_).Run());
            break;
        case JobKind::MergeVideo:
            code = ExitCodeOf(CMergeVideoJob(job, state, pages_, catalogue_).Run());
            break;
        case JobKind::ExtractVideo:
            code = ExitCodeOf(CExtractVideoJob(job, state, pages_, catalogue_).Run());
            break;
        case JobKind::MixVideoAudio:
            code = ExitCodeOf(CMixJob(job, state, pages_, catalogue_).Run());
            break;
    }
    job.Finish();
    return code;
}

int CJobRunner::ExtractImage(const JobObject& job, WizardState& state) {
    do {
        if (pages_.ShowPage(WizardPageId::ExtractImage, state) != PageResult::Accepted) return 0;
    } while (!MayReplaceOutput(job, state, state.imageOutputPath));
    for (const std::string& input : {job.paths[0], job.logoPath, job.subtitlesPath}) {
        if (IsSameFile(state.imageOutputPath, input)) {
            ReportGraphError(state.ownerWindow, kSameFileText + state.imageOutputPath);
            return kExitJobFailed;
        }
    }
    StillImageRequest request;
    request.inputPath = job.paths[0];
    request.outputPath = state.imageOutputPath;
    request.seconds = job.end;
    request.format = state.jpegFlag == 1 ? StillFormat::Jpeg : StillFormat::Bmp;
    request.quality = state.imageQuality;
    return ExtractImageJob(job, state, request) ? 0 : kExitJobFailed;
}
