#pragma once

// What the wizard's pages chose, and what the runner set up for them before each page: read
// by the encoders' setup and the jobs, written by the pages.

#include <cstdint>
#include <string>
#include <vector>

// A PCM format an audio encoder is fed: what the caps in front of it hold.
struct AudioFormat {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bytesPerSecond = 0;  // what the encoder writes; 0: 16-bit PCM
};

struct PageChoices {
    // The codec pages' choices; rows index the CodecCatalogue (0 = no encoder, -1 = none yet).
    int32_t chosenVideoCodec = -1;
    int32_t chosenAudioCodec = -1;      // 1..n catalogue audio rows, n + 1 the MP3 encoder
    int32_t systemAudioCodecCount = 0;  // n, set when the MP3 row is added
    int32_t quality = 100;              // 0..100; 0 counts as 1
    int32_t keyFrameRate = 60;          // frames between key frames
    // The formats the audio page listed for the chosen encoder, and the chosen row (-1 none).
    std::vector<AudioFormat> audioFormats;
    int32_t chosenAudioFormat = -1;
    // What ApplyAudioFormat put in front of the encoder; the audio group takes its PCM from it.
    AudioFormat audioFormat;

    // The MP3 encoder's settings from the audio page, and its texts for going back to it.
    int32_t mp3SampleRate = 0;
    int32_t mp3Bitrate = 0;  // kilobits per second
    int32_t mp3Stereo = 1;
    std::string mp3RateText;
    std::string mp3BitrateText;

    // The last page's result: accepted 1 when it ended forward, back 1 when it ended with
    // "<- Back". The progress dialog keeps accepted at 1 while the graph runs.
    int32_t accepted = 0;
    int32_t back = 0;
    // Set by the runner before a page: the caption and button 1 text of the codec pages,
    // and two names by which the codec pages preselect a row.
    std::string stepCaption;
    std::string defaultButtonText;
    std::string preferredCodec1;
    std::string preferredCodec2;

    // The first-step pages' choices, kept for a page opened again after "<- Back".
    std::string fileName;      // as typed, at most 256 bytes
    std::string outputFolder;  // the runner's default is the input's folder
    std::string destination;   // the output path the progress dialog shows
    std::string outputPath;    // the path the job writes (an MP3 goes to the ".wav" name first)
    std::string imageOutputPath;
    int32_t jpegFlag = 0;
    int32_t imageQuality = 95;
    int32_t withAudio = 1;
    int32_t fastMode = 0;
    int32_t mergeWithAudio = 1;
    int32_t mp3ExtractAudio = 0;  // 1 MP3, 0 WAV, per job kind 2, 5 and 6
    int32_t mp3MergeAudio = 0;
    int32_t mp3Mix = 0;
    int32_t mixVideo = 1;

    // The video codec page's values (the runner's defaults: the probed ones).
    int32_t frameRate = 25;  // whole frames per second, 1..30
    int32_t width = 0;       // 1..2048
    int32_t height = 0;      // 1..1536
    int32_t mp3ControlsFilled = 0;
};
