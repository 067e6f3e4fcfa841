// SoundManagerTests.cpp -- the sound player: lazy creation, the one stored switch, channels.
#include "GameFixture.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "services/SoundManager.h"

namespace test {
namespace {

class SoundTest : public GameFixture {
protected:
    // Boots a run and returns its player. The stored text is written before the boot so that the
    // player finds it, and a null leaves the preference unwritten. The log is cleared before
    // Sounds() is called, so lines about creating the player are still there for the test. The
    // reference must not be used after Shutdown.
    SoundManager& Player(const char* stored = nullptr) {
        if (stored) ph::Prefs(PrefsPath()).SetString("sounds_settings_key", stored);
        Boot();
        Frames(1);
        ClearLog();
        return *Sounds();
    }
    ph::AudioClipRef click = ph::FindClip(ContentDir(), "GenericButtonClick");
    ph::AudioClipRef music = ph::FindClip(ContentDir(), "GamePlayClip");
};

TEST_F(SoundTest, FirstUseCreatesOneKeptPlayerWithTwoNamedChannels) {
    SoundManager& s = Player();
    EXPECT_EQ(s.gameObject()->name, "(singleton) SoundManager");
    EXPECT_EQ(engine->PersistentScene(), s.gameObject()->GetScene());
    EXPECT_EQ(s.Foreground()->channelName, "(AudioSource)FG");
    EXPECT_EQ(s.Background()->channelName, "(AudioSource)BG");
    EXPECT_EQ(CountLogged("was created with DontDestroyOnLoad"), 1);
    // A second access returns the same player and adds no log line, so the counts stay at one.
    EXPECT_EQ(Sounds(), &s);
    EXPECT_EQ(CountLogged("was created with DontDestroyOnLoad"), 1);
    EXPECT_EQ(CountLogged("[Singleton]"), 1);
}

TEST_F(SoundTest, TheStoredSwitchIsReadCaseInsensitivelyAndGarbageLeavesItOn) {
    struct Case {
        const char* stored;
        bool on;
    };
    // Blanks around the word and its letter case do not matter. "yes" and the empty text are not
    // recognised and leave sounds on.
    for (Case c : {Case{"False", false}, Case{"false", false}, Case{" True ", true},
                   Case{"TRUE", true}, Case{"yes", true}, Case{"", true}}) {
        SoundManager& s = Player(c.stored);
        EXPECT_EQ(s.EnableSounds(), c.on) << "'" << c.stored << "'";
        // The stored switch never changes the channels' own enabled flags.
        EXPECT_TRUE(s.Foreground()->channelEnabled()) << c.stored;
        EXPECT_TRUE(s.Background()->channelEnabled()) << c.stored;
        // Ending the run makes the next case boot afresh and read its own stored text.
        Shutdown();
    }
}

TEST_F(SoundTest, WithTheSwitchOffNothingStartsButMusicAlreadyPlayingGoesOn) {
    SoundManager& s = Player("False");
    s.PlayEffect(click);
    s.PlayBackgroundMusic(music);
    EXPECT_EQ(s.Foreground()->oneShotCount(), 0);
    EXPECT_FALSE(s.Background()->isPlaying());
    Shutdown();

    SoundManager& on = Player("True");
    on.PlayBackgroundMusic(music);
    EXPECT_TRUE(on.Background()->isPlaying());
    on.SetEffectsEnabled(false);  // the shared switch is off, the music channel untouched
    // With the switch off, the stop request is ignored as well, so the music keeps playing.
    on.StopBackgroundMusic(music);
    EXPECT_TRUE(on.Background()->isPlaying());
    EXPECT_FALSE(on.MusicEnabled());
}

TEST_F(SoundTest, SwitchingMusicOffSilencesEffectsToo) {
    SoundManager& s = Player();
    // This clears the shared switch and the background channel's own flag. The foreground channel
    // stays enabled, so it is the switch that blocks the effect.
    s.SetMusicEnabled(false);
    s.PlayEffect(click);
    EXPECT_EQ(s.Foreground()->oneShotCount(), 0);
    EXPECT_FALSE(s.EffectsEnabled());
    EXPECT_TRUE(s.Foreground()->channelEnabled());
    EXPECT_FALSE(s.Background()->channelEnabled());
    s.SetMusicEnabled(true);
    s.PlayEffect(click);
    EXPECT_EQ(s.Foreground()->oneShotCount(), 1);
    Frames(30);  // the click is short: it ends by itself
    EXPECT_EQ(s.Foreground()->oneShotCount(), 0);
}

TEST_F(SoundTest, VolumesAreClampedOnTheChannelsAndNeverStoredBelowZero) {
    SoundManager& s = Player();
    // The channel limits 1.7 to 1.0 while the player still reports 1.7. A negative volume is
    // different: -0.2 becomes 0 in the player as well.
    s.SetEffectsVolume(1.7f);
    s.SetMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(s.Foreground()->channelVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s.Background()->channelVolume(), 0.0f);
    EXPECT_FLOAT_EQ(s.effectsVolume(), 1.7f);
    EXPECT_FLOAT_EQ(s.musicVolume(), 0.0f);
}

TEST_F(SoundTest, PlayWithoutADefaultClipWarns) {
    SoundManager& s = Player();
    s.Play();
    EXPECT_TRUE(Logged("Default Audio Clip is required for SoundManager "));
    EXPECT_FALSE(s.Background()->isPlaying());
    // With a default clip set, the same call to Play starts the background channel.
    s.SetDefaultBGClip(music);
    s.Play();
    EXPECT_TRUE(s.Background()->isPlaying());
}

TEST_F(SoundTest, OnceThePlayerIsGoneTheAccessorRefusesForTheRestOfTheRun) {
    SoundManager& s = Player();
    engine->Destroy(*s.gameObject());
    // A frame is run so that the destruction has been carried out before the accessor is asked
    // again.
    Frames(1);
    EXPECT_EQ(Sounds(), nullptr);
    EXPECT_TRUE(
        Logged("[Singleton] Instance 'SoundManager' already destroyed on application quit. "
               "Won't create again - returning null."));
    PlayClick();  // a caller that gets nothing plays nothing, and does not crash
    // The refusal lasts for one run, so a shutdown and a new boot are needed before a player can
    // be created again.
    Shutdown();
    Boot();  // a new run starts afresh
    EXPECT_NE(Sounds(), nullptr);
}

TEST_F(SoundTest, TwoPlayersInTheScenesAreReportedAndTheFirstIsUsed) {
    Boot();
    ph::GameObject* a = engine->CreateObject("A");
    // The players are added directly, bypassing the accessor that would have created just one. The
    // accessor then reports the duplicate but still returns a usable player.
    auto* first = a->AddComponent<SoundManager>();
    engine->CreateObject("B")->AddComponent<SoundManager>();
    ClearLog();
    EXPECT_EQ(Sounds(), first);
    EXPECT_TRUE(Logged(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton!"));
}

}  // namespace
}  // namespace test
