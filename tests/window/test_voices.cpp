/*
 * Clicks colour swatches and checks the voice that follows, by listening to the output, by asking
 * the player for its state or by reading the error box. HeardAudio points SDL at a chosen driver
 * through environment variables, so it has to exist before the first click opens the audio. With
 * the disk driver the sound goes to a file, which heard() turns into seconds per voice. Tests that
 * listen keep the Program in an inner block, so it is gone before the file is read.
 */
#include "main/layout.h"
#include "main/media_player.h"
#include "support/wav.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

using namespace window_testing;
using namespace std::chrono_literals;

namespace {

// Opposite signs let one look at a sample tell which voice it belongs to.
constexpr std::int16_t kLong = 8000, kShort = -8000; // the two test voices' samples

// The audio device writes what it plays to a file, in real time: 16-bit stereo.
class HeardAudio {
public:
    explicit HeardAudio(const ProgramFolder& folder, const char* driver = "disk")
        : file_(folder / "heard.raw")
    {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~HeardAudio() { unsetenv("SDL_AUDIODRIVER"); }

    // Seconds of output that carried each test voice's sample value.
    struct Heard {
        double longVoice = 0, shortVoice = 0;
        bool longAfterShort = false; // the first voice sounded again after the second began
        bool anything = false;
    };
    // Left and right samples are counted separately, so one second is 2 * 44100 of them: a voice
    // of 0.4 s gives 35280 samples, and 35280 / 88200 is 0.4 again.
    Heard heard() const
    {
        const testing_support::Bytes raw = testing_support::readFile(file_);
        Heard h;
        long longs = 0, shorts = 0;
        // Testing i + 1 skips an odd last byte and also copes with an empty file, where size() - 1
        // would wrap around.
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
            const auto s = std::int16_t(testing_support::u16At(raw, i));
            h.anything |= s != 0;
            // The limits are 4000 and -4000, half of each voice's value. Weaker samples count for
            // neither voice but still set anything.
            if (s > kLong / 2) {
                ++longs;
                h.longAfterShort |= shorts > 0;
            } else if (s < kShort / 2) {
                ++shorts;
            }
        }
        h.longVoice = double(longs) / (2 * 44100);
        h.shortVoice = double(shorts) / (2 * 44100);
        return h;
    }

private:
    std::filesystem::path file_;
};

// Compares the whole hint, case included, and gives null when no swatch has it. click() passes the
// result straight on, so its hint must be one from the layout.
PictureControl* swatchNamed(TfmMain& w, const char* hint)
{
    for (const layout::Swatch& s : layout::kSwatches)
        if (std::string(s.hint) == hint)
            return w.swatch(s.number);
    return nullptr;
}

void click(TfmMain& w, const char* hint)
{
    clickAt(swatchNamed(w, hint), {30, 30});
}

TEST(Voices, AVoicedClickPlaysTheNameAndChangesTheColour)
{
    ProgramFolder folder;
    folder.addBytes("Voices/red.wav", testing_support::constantWav(kShort, 0.4));
    HeardAudio audio(folder);
    {
        Program program(folder);
        click(*program.main, "red");
        EXPECT_EQ(program.main->PaintColor, raster::rgb(254, 1, 1));
        EXPECT_TRUE(program.main->mPlayer1->isOpen());
        // The device plays in real time, so the wait must outlast the 0.4 s voice or the recording
        // would end early.
        std::this_thread::sleep_for(1500ms); // long enough on a busy machine too
    }
    EXPECT_NEAR(audio.heard().shortVoice, 0.4, 0.05);
}

TEST(Voices, UntickedTheBoxPlaysNothingAndOpensNothing)
{
    ProgramFolder folder;
    folder.addBytes("Voices/red.wav", testing_support::constantWav(kShort, 0.4));
    HeardAudio audio(folder);
    {
        Program program(folder);
        program.main->cbSound->setChecked(false);
        click(*program.main, "red");
        EXPECT_EQ(program.main->PaintColor, raster::rgb(254, 1, 1));
        EXPECT_FALSE(program.main->mPlayer1->isOpen());
        std::this_thread::sleep_for(300ms);
    }
    // Looks for any sample other than zero, which is stricter than finding no trace of this one
    // voice.
    EXPECT_FALSE(audio.heard().anything);
}

TEST(Voices, ANewClickCutsOffTheVoiceAndStartsItsOwnFromTheBeginning)
{
    ProgramFolder folder;
    folder.addBytes("Voices/red.wav", testing_support::constantWav(kLong, 2.0));
    folder.addBytes("Voices/blue.wav", testing_support::constantWav(kShort, 0.5));
    HeardAudio audio(folder);
    double gap = 0;
    {
        Program program(folder);
        click(*program.main, "red");
        std::this_thread::sleep_for(300ms);
        click(*program.main, "blue");
        // The real distance between the two blue clicks is measured because a sleep may overrun on
        // a loaded machine; the upper limit at the end depends on it.
        const auto first = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(250ms);
        click(*program.main, "blue"); // the same voice again: from its beginning
        gap = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
        // Long enough that the 2 s voice, had it not been cut off, would have passed the 1 s limit
        // below.
        std::this_thread::sleep_for(1500ms);
    }
    const HeardAudio::Heard h = audio.heard();
    EXPECT_GT(h.longVoice, 0.1);
    EXPECT_LT(h.longVoice, 1.0) << "the long voice was cut off";
    EXPECT_FALSE(h.longAfterShort);
    // Played once it would last 0.5 s; restarted, the part before the restart adds to it.
    EXPECT_GT(h.shortVoice, 0.55) << "the second click replayed the whole voice";
    // With a gap of 0.25 s, a restart gives about 0.25 + 0.5 = 0.75 s, under the limit of 0.85.
    // Playing the voice twice in full would give 1.0 s and fail, and ignoring the second click
    // would give 0.5 s and fail the check above.
    EXPECT_LT(h.shortVoice, gap + 0.6);
}

TEST(Voices, AMissingVoiceLeavesTheSoundingOneAlone)
{
    ProgramFolder folder;
    folder.addBytes("Voices/red.wav", testing_support::constantWav(kLong, 0.8));
    std::filesystem::create_directory(folder / "Voices/blue.wav"); // a folder is no voice
    HeardAudio audio(folder);
    {
        Program program(folder);
        click(*program.main, "red");
        std::this_thread::sleep_for(200ms);
        // Pink has no file at all and blue is only a folder. Both clicks must still change the
        // colour; had either stopped the red voice, only a part of its 0.8 s would be heard.
        click(*program.main, "pink");
        EXPECT_EQ(program.main->PaintColor, raster::rgb(253, 128, 192));
        click(*program.main, "blue");
        EXPECT_EQ(program.main->PaintColor, raster::rgb(0, 1, 253));
        std::this_thread::sleep_for(1500ms);
    }
    EXPECT_NEAR(audio.heard().longVoice, 0.8, 0.05);
}

TEST(Voices, AVoiceThatCannotOpenIsReportedAndTheColourStays)
{
    struct Case { const char* name; const char* driver; bool validWav; };
    // Each case breaks one thing only: a bad file on a working driver, then a good file on a
    // driver SDL does not know.
    for (const Case& c : {Case{"not a wave file", "disk", false}, Case{"no audio device", "no-such-driver", true}}) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        folder.addBytes("Voices/red.wav", c.validWav ? testing_support::constantWav(kShort, 0.2)
                                                      : testing_support::Bytes{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
        HeardAudio audio(folder, c.driver);
        Program program(folder);
        TfmMain& w = *program.main;
        // A pixel of the brush picture, kept to show that a failed click does not recolour the
        // brush either.
        const raster::TColor tuft = w.imgPointer->picture()->bitmap().pixel(20, 20);
        for (int attempt = 0; attempt < 2; ++attempt) { // the next click tries again
            const QStringList shown = messagesDuring([&] { click(w, "red"); });
            // Must be an ASSERT, since the lines below index shown[0].
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith("window_tests|")) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].endsWith("|3")) << "an error box";
            // The text between the two bars must be longer than three characters, so an empty
            // message fails.
            EXPECT_GT(shown[0].size(), QString("window_tests||3").size() + 3) << "with the library's text";
            EXPECT_EQ(program.main->PaintColor, raster::kWhite);
            EXPECT_EQ(w.imgPointer->picture()->bitmap().pixel(20, 20), tuft);
            EXPECT_FALSE(w.mPlayer1->isOpen());
        }
    }
}

// SDL's event handling, which its audio start-up brings along, normally installs its own handlers
// for these two signals, and then they no longer end the process by default.
TEST(Voices, OpeningTheAudioLeavesTheTerminationSignalsAlone)
{
    ProgramFolder folder;
    folder.addBytes("Voices/red.wav", testing_support::constantWav(kShort, 0.1));
    HeardAudio audio(folder, "dummy");
    Program program(folder);
    click(*program.main, "red");
    // Without an open device the signals would be untouched anyway and the loop would prove
    // nothing.
    ASSERT_TRUE(program.main->mPlayer1->isOpen());
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        // A null second argument only queries the current handler and changes nothing.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal << " no longer ends the program";
    }
}

TEST(Voices, TheErrorTextIsTheLibrarys)
{
    MediaPlayer player;
    player.FileName = "/nonexistent/voice.wav";
    // The dummy driver needs no sound hardware, so the missing file is the failure to expect on
    // any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
        player.Open();
        FAIL() << "opened";
    } catch (const EMCIDeviceError& e) {
        // The text the library set for this failure, not a placeholder of ours.
        EXPECT_STRNE(SDL_GetError(), "");
        // SDL keeps only its latest error, so this holds as long as no other SDL call fails
        // between the throw and here.
        EXPECT_STREQ(e.what(), SDL_GetError());
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(player.isOpen());
}

} // namespace

TEST(Voices, InstalledTheUsersOwnVoiceSpeaksElseTheShippedOne)
{
    ProgramFolder folder;
    for (const char* voice : {"shipped/Voices/red.wav", "shipped/Voices/blue.wav", "user/Voices/red.wav"}) {
        std::filesystem::create_directories((folder / voice).parent_path());
        folder.addBytes(voice, testing_support::constantWav(kShort, 0.1));
    }
    HeardAudio audio(folder, "dummy");
    const auto path = [&](const char* relative) { return QString::fromStdString((folder / relative).string()); };
    Program program(ProgramFolders::installed(path("shipped"), path("user"), path("pictures")));
    struct Case { const char* colour; const char* played; };
    for (const Case& c : {Case{"red", "user/Voices/red.wav"}, Case{"blue", "shipped/Voices/blue.wav"}}) {
        click(*program.main, c.colour);
        // All three files hold the same sound, so only the path can tell whose voice was chosen.
        // Blue is clicked while red is still open, so the player must also switch files.
        EXPECT_EQ(program.main->mPlayer1->FileName, path(c.played));
        EXPECT_TRUE(program.main->mPlayer1->isOpen()) << c.colour;
    }
}
