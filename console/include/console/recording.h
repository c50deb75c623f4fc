// Recorded sound: what a program plays besides its melodies, read from a
// sound file and, for a slower hearing, stretched in time at the same pitch.
// The model only describes it; reading and stretching are done by a codec
// of the machine's (sound-file libraries on a desktop), which may stretch
// with the model's own stretcher (console/stretch.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/outcome.h"
#include "console/text_file.h"

namespace con {

// Recorded sound is 16-bit mono at this rate, the rate of the melodies.
constexpr int kPcmRate = 44100;

// A recording is at most this long (a longer one is refused before it is
// decoded: half an hour already takes some 160 MB while it is read).
constexpr int kMaxRecordingSeconds = 30 * 60;

struct Recording {
    std::vector<std::int16_t> samples;
    double seconds() const { return static_cast<double>(samples.size()) / kPcmRate; }
};

// The failure of a recording that can't be read, for a short French reason:
// "« marche.ogg » : enregistrement illisible (format de son non reconnu).".
inline Failure unreadable_recording(const std::string& path, const std::string& reason) {
    return Failure{"« " + base_name(path) + " » : enregistrement illisible (" + reason + ")."};
}

// A stream that plays what it is given at another speed, at the same pitch.
class Stretcher {
  public:
    virtual ~Stretcher() = default;
    virtual void put(const std::int16_t* samples, std::size_t count) = 0;
    // No more input: what is held back comes out.
    virtual void flush() = 0;
    // Up to max samples of output; fewer (or none) when more input is needed.
    virtual std::size_t take(std::int16_t* out, std::size_t max) = 0;
};

class AudioCodec {
  public:
    virtual ~AudioCodec() = default;
    // The recording in a sound file, as mono at kPcmRate; one that cannot be
    // read is a failure naming the file (unreadable_recording).
    virtual Outcome<Recording> load(const std::string& path) = 0;
    // A stream playing at this speed (0.5 is twice as slow).
    virtual std::unique_ptr<Stretcher> stretcher(double speed) = 0;
    // Writes the recording to a sound file, its kind from the name's
    // extension (.ogg: Ogg Vorbis; .opus, .flac, .wav), all or nothing: the
    // file is whole, or as it was. A failure names the file.
    virtual Outcome<> save(const std::string& path, const Recording& recording) {
        (void)recording;
        return Failure{"« " + base_name(path) +
                       " » : enregistrement impossible sur cette machine."};
    }
};

// The failure of a recording that can't be written.
inline Failure unwritable_recording(const std::string& path, const std::string& reason) {
    return Failure{"« " + base_name(path) + " » : enregistrement non écrit (" + reason + ")."};
}

}  // namespace con
