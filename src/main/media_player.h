#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

// The audio player's failure to open a voice; the message is the audio library's own.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The hidden voice player, over SDL2's own audio: it holds at most one open voice.
// Closed (no voice open), playing, or finished (the voice ended and stays open).
// SDL is loaded when the first voice is opened, not at start-up.
class MediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer(); // stops a voice that still sounds and frees everything
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    QString FileName;

    // Closes the open voice (stopping it), opens the audio device when it is not open,
    // and loads FileName; returns when the voice is ready. On failure raises
    // EMCIDeviceError and leaves the player closed.
    void Open();
    // Starts the open voice from its beginning and returns at once. A voice that
    // cannot start is not reported.
    void Play();

    bool isOpen() const { return open_; }

private:
    void close();
    void openDevice();

    std::vector<std::uint8_t> samples_; // the voice in the device's format
    bool open_ = false;
    std::uint32_t device_ = 0;
};
