#pragma once
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/Utilities/VostrelSingletonPersistent.h"

namespace Vostrel::Scripts::Audio {

// Plays sound effects on a fixed pool of audio sources on its own scene object.
// One instance survives scene loads; the first PlayClip creates it when no
// scene holds one.
//
// A pooled source is busy while it plays or while its loop flag is set (a
// source once given a looping play stays busy). When every source is busy the
// second source is reused (the first when the pool has only one). A later
// manager, which removes itself at creation, builds no pool.
class AudioManager : public Vostrel::Scripts::Utilities::VostrelSingletonPersistent<AudioManager> {
public:
    // Sources built at creation; below 1 counts as 1.
    int AudioSourcesPoolSize = 8;
    // The player's sound setting; read only by UpdateMute. Absent counts as on.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsOn;

    // Plays a clip on a pooled source of the instance. An absent (or destroyed)
    // clip logs the error "Audio clip is null" and touches nothing.
    static void PlayClip(Engine::AudioClip* clip, float volume, float pitch, bool loop);

    // The source PlayClip will use; nullptr when no pooled source is left.
    Engine::AudioSource* GetAvailableSource();
    // Stops every pooled source whose clip is `clip` (loop flags stay).
    void StopAudio(Engine::AudioClip* clip);
    // Mutes the registered instance's pool when IsOn is off, unmutes it
    // otherwise. The state is kept for the application and applied to a pool
    // built later. Until the first call nothing is muted.
    void UpdateMute();
    // The same from any scene, with the setting given: a later scene's own
    // manager removes itself at creation, so its switches call this rather
    // than a method of that manager. An absent setting counts as on.
    static void ApplySoundSetting(const Vostrel::Scripts::ReferenceValue::BoolRef* isOn);

    const std::vector<Engine::Handle<Engine::AudioSource>>& Sources() const { return _audioSources; }

protected:
    void OnCreate() override;

private:
    void ApplyMute(bool muted);

    std::vector<Engine::Handle<Engine::AudioSource>> _audioSources;
};

}  // namespace Vostrel::Scripts::Audio
