/*
 * Synthesises each game sound as a buffer of float samples and wraps the buffers as audio clips in
 * an asset registry. Small recipe functions layer or join tones and noise, and one table ties each
 * recipe to a clip name and to a field of the result. The buffers are made once per process, in
 * table order, while clips are looked up or created for each registry passed in. The table index
 * is the only link between a row and its buffer.
 */
#include "Scenes/GameSounds.h"

#include <iterator>
#include <memory>
#include <vector>

#include "Engine/Audio/ClipSynth.h"

namespace Scenes {
namespace {

using Engine::ClipSynth;
using Layer = ClipSynth::Layer;
using Wave = ClipSynth::Wave;

// The settings are written with designated initialisers, which C++ requires in the order the
// struct declares its fields. A new setting has to be slotted in at its place, not appended.
std::vector<float> Tone(const ClipSynth::ToneSettings& settings) { return ClipSynth::Tone(settings); }
std::vector<float> Noise(const ClipSynth::NoiseSettings& settings) { return ClipSynth::Noise(settings); }

// The second and third layers both start at 0.08 s, while the first note still has 0.04 s to run,
// so the notes blend without a gap. The third is the second's octave (1567.98 is twice 783.99), at
// a third of its volume.
std::vector<float> MergeSound() {
    return ClipSynth::Mix({
        {Tone({.Frequency = 523.25f, .Length = 0.12f, .Attack = 0.004f, .Decay = 0.08f, .Volume = 0.45f,
               .Shape = Wave::Triangle})},
        {Tone({.Frequency = 783.99f, .Length = 0.3f, .Attack = 0.004f, .Decay = 0.25f, .Volume = 0.45f,
               .Shape = Wave::Triangle}),
         0.08f},
        {Tone({.Frequency = 1567.98f, .Length = 0.25f, .Attack = 0.004f, .Decay = 0.22f, .Volume = 0.15f}), 0.08f},
    });
}

// Joined end to end, not mixed: the second note starts where the first stops, at 0.07 s, and the
// whole lasts 0.42 s.
std::vector<float> BuySound() {
    return ClipSynth::Concat({
        Tone({.Frequency = 987.77f, .Length = 0.07f, .Attack = 0.002f, .Decay = 0.03f, .Volume = 0.35f,
              .Shape = Wave::Square}),
        Tone({.Frequency = 1318.51f, .Length = 0.35f, .Attack = 0.002f, .Decay = 0.3f, .Volume = 0.35f,
              .Shape = Wave::Square}),
    });
}

std::vector<float> ClickSound() {
    return ClipSynth::Mix({
        {Tone({.Frequency = 1800.0f, .SlideTo = 1200.0f, .Length = 0.035f, .Attack = 0.001f, .Decay = 0.03f,
               .Volume = 0.35f})},
        {Noise({.Length = 0.02f, .Seed = 7, .LowPass = 6000.0f, .HighPass = 1500.0f, .Attack = 0.001f,
                .Decay = 0.018f, .Volume = 0.15f})},
    });
}

std::vector<float> CountBeep() {
    return Tone({.Frequency = 659.25f, .Length = 0.2f, .Attack = 0.005f, .Decay = 0.12f, .Volume = 0.5f,
                 .Shape = Wave::Square});
}

// Twice the frequency of CountBeep, so an octave higher. It serves both as the last beep of the
// count-down and as a clip of its own, so a change here is heard in both.
std::vector<float> GoBeep() {
    return Tone({.Frequency = 1318.51f, .Length = 0.6f, .Attack = 0.005f, .Decay = 0.45f, .Volume = 0.5f,
                 .Shape = Wave::Square});
}

// Puts one beep at each time in COUNT_DOWN_BEEP_TIMES, the last being the "GO!" one. With times 0,
// 1, 2 and 3 the last beep runs from 3.0 to 3.6 s. The array must keep at least one entry, since
// last is its size minus one.
std::vector<float> CountDownSound() {
    std::vector<Layer> beeps;
    const std::size_t last = std::size(COUNT_DOWN_BEEP_TIMES) - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        beeps.push_back({i < last ? CountBeep() : GoBeep(), COUNT_DOWN_BEEP_TIMES[i]});
    }
    return ClipSynth::Mix(beeps);
}

// Length is chosen so that the wave ends where it began: 55 Hz over 1 s is 55 whole cycles, and
// the 12 Hz wobble makes 12. A length of 0.9 s would stop at 49.5 cycles and click at each repeat.
std::vector<float> EngineSound() {
    return ClipSynth::Hum({.Frequency = 55.0f,
                           .Harmonics = {1.0f, 0.7f, 0.45f, 0.3f, 0.2f, 0.12f},
                           .Length = 1.0f,
                           .Wobble = 0.2f,
                           .WobbleRate = 12.0f,
                           .Volume = 0.35f});
}

std::vector<float> GateCrashSound() {
    return ClipSynth::Mix({
        {Noise({.Length = 0.35f, .Seed = 11, .LowPass = 3000.0f, .HighPass = 200.0f, .Attack = 0.001f,
                .Decay = 0.33f, .Volume = 0.4f})},
        {Tone({.Frequency = 140.0f, .SlideTo = 60.0f, .Length = 0.25f, .Attack = 0.002f, .Decay = 0.22f,
               .Volume = 0.35f})},
    });
}

// A low rumble and a high hiss make up the noise, each with its own seed so they are not the same
// random run filtered twice. The hiss enters 0.03 s late, after the first hit.
std::vector<float> WallBurstSound() {
    return ClipSynth::Mix({
        {Noise({.Length = 0.7f, .Seed = 23, .LowPass = 1800.0f, .HighPass = 60.0f, .Attack = 0.002f,
                .Decay = 0.65f, .Volume = 0.4f})},
        {Noise({.Length = 0.4f, .Seed = 29, .LowPass = 0.0f, .HighPass = 3000.0f, .Attack = 0.002f,
                .Decay = 0.38f, .Volume = 0.15f}),
         0.03f},
        {Tone({.Frequency = 90.0f, .SlideTo = 35.0f, .Length = 0.45f, .Attack = 0.002f, .Decay = 0.4f,
               .Volume = 0.4f})},
    });
}

std::vector<float> MoneyPickupSound() {
    return ClipSynth::Mix({
        {Tone({.Frequency = 1567.98f, .Length = 0.06f, .Attack = 0.002f, .Decay = 0.03f, .Volume = 0.35f})},
        {Tone({.Frequency = 2093.0f, .Length = 0.22f, .Attack = 0.002f, .Decay = 0.2f, .Volume = 0.35f}), 0.05f},
    });
}

// Both layers last 0.45 s. The noise swells for 0.15 s and then fades for 0.3 s, filling that
// length exactly, while the tone climbs two octaves from 300 to 1200 Hz.
std::vector<float> NosPickupSound() {
    return ClipSynth::Mix({
        {Tone({.Frequency = 300.0f, .SlideTo = 1200.0f, .Length = 0.45f, .Attack = 0.02f, .Decay = 0.2f,
               .Volume = 0.35f, .Shape = Wave::Triangle})},
        {Noise({.Length = 0.45f, .Seed = 5, .LowPass = 6000.0f, .HighPass = 1500.0f, .Attack = 0.15f,
                .Decay = 0.3f, .Volume = 0.25f})},
    });
}

// Notes one after another, each overlapping the next a little; the last rings on.
std::vector<float> Fanfare(const std::vector<float>& notes, float step, float lastLength, float lastSlide) {
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        // Note i starts at step x i and lasts step + 0.06, so it overlaps the next by 0.06 s. For
        // WinSound the starts are 0, 0.13, 0.26 and 0.39 s, and the last note rings until 0.99 s.
        // Only the last note takes lastSlide, as in LoseSound, where it sinks from 261.63 to 196
        // Hz.
        layers.push_back({Tone({.Frequency = notes[i],
                                .SlideTo = last ? lastSlide : 0.0f,
                                .Length = last ? lastLength : step + 0.06f,
                                .Attack = 0.005f,
                                .Decay = last ? lastLength * 0.7f : 0.08f,
                                .Volume = 0.4f,
                                .Shape = Wave::Triangle}),
                          step * static_cast<float>(i)});
    }
    return ClipSynth::Mix(layers);
}

std::vector<float> WinSound() { return Fanfare({523.25f, 659.25f, 783.99f, 1046.5f}, 0.13f, 0.6f, 0.0f); }
std::vector<float> LoseSound() { return Fanfare({392.0f, 329.63f, 261.63f}, 0.28f, 0.7f, 196.0f); }

// One row of the table: the clip's asset name, the GameSounds member that receives it, and the
// recipe that makes its samples.
struct Sound {
    const char* Name;
    Engine::AudioClip* GameSounds::*Field;
    std::vector<float> (*Make)();
};

const Sound SOUNDS[] = {
    {"MergeClip", &GameSounds::Merge, MergeSound},
    {"BuyClip", &GameSounds::Buy, BuySound},
    {"ClickClip", &GameSounds::Click, ClickSound},
    {"CountDownClip", &GameSounds::CountDown, CountDownSound},
    {"GoClip", &GameSounds::Go, GoBeep},
    {"EngineClip", &GameSounds::Engine, EngineSound},
    {"GateCrashClip", &GameSounds::GateCrash, GateCrashSound},
    {"WallBurstClip", &GameSounds::WallBurst, WallBurstSound},
    {"MoneyPickupClip", &GameSounds::MoneyPickup, MoneyPickupSound},
    {"NosPickupClip", &GameSounds::NosPickup, NosPickupSound},
    {"WinClip", &GameSounds::Win, WinSound},
    {"LoseClip", &GameSounds::Lose, LoseSound},
};

using SharedSamples = std::shared_ptr<const std::vector<float>>;

// The samples never change, so every application start of the process shares
// the buffers made at the first one (making them all takes a few milliseconds).
const std::vector<SharedSamples>& MadeSamples() {
    // A function-local static is built on the first call only, so a process that never asks for
    // sounds never pays for them. Entry i belongs to SOUNDS[i].
    static const std::vector<SharedSamples> made = [] {
        std::vector<SharedSamples> all;
        for (const Sound& sound : SOUNDS) all.push_back(std::make_shared<const std::vector<float>>(sound.Make()));
        return all;
    }();
    return made;
}

}  // namespace

GameSounds MakeGameSounds(Engine::AssetRegistry& assets) {
    GameSounds sounds;
    for (std::size_t i = 0; i < std::size(SOUNDS); ++i) {
        const Sound& sound = SOUNDS[i];
        Engine::AudioClip* clip = assets.Find<Engine::AudioClip>(sound.Name);
        // Reached only when the registry lacks the clip, so a registry that holds them all never
        // touches the buffers. The same i must index both SOUNDS and MadeSamples, or a clip would
        // get another sound's samples.
        if (!clip) clip = assets.Create<Engine::AudioClip>(sound.Name, MadeSamples()[i]);
        // The pointer to member picks the field to fill, so a new sound needs a field and a table
        // row but no change to this loop.
        sounds.*sound.Field = clip;
    }
    return sounds;
}

}  // namespace Scenes
