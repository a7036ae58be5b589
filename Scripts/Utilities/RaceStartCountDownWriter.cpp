/*
 * Runs the count as a chain of tween sequences. ShowCount builds one sequence and puts up the
 * number; when that sequence completes, Step lowers the count and either calls ShowCount again or
 * ends the chain with OnCountDownComplete. OnCreate has to fill _remainingTime before the first
 * frame starts the chain.
 */
#include "Scripts/Utilities/RaceStartCountDownWriter.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"

namespace Utilities {

void RaceStartCountDownWriter::OnCreate() {
    if (Engine::TextBlock* text = CountDownText.Get()) {
        // Zero scale makes the first number grow from nothing, as later ones do after the shrink
        // before them.
        text->GetTransform().SetLocalScale(Engine::Vector3{});
        text->Object().SetActive(true);
    } else {
        Engine::Log::Error(NO_TEXT_ERROR, this);
    }
    if (!LevelStarted) Engine::Log::Error(NO_EVENT_ERROR, this);
    _remainingTime = TargetTime;
}

void RaceStartCountDownWriter::OnFirstFrame() {
    ShowCount();
    if (Engine::AudioClip* clip = CountDownClip.Get()) {
        Vostrel::Scripts::Audio::AudioManager::PlayClip(clip, CLIP_VOLUME, 1.0f, false);
    }
}

float RaceStartCountDownWriter::GradientTime() const {
    // A zero target would divide by zero below. With TargetTime 3 and 2 remaining, the result is
    // (2 - 3) / (0 - 3), about 0.33.
    if (TargetTime == 0) return 0.0f;
    const float t = (static_cast<float>(_remainingTime) - static_cast<float>(TargetTime)) /
                    (0.0f - static_cast<float>(TargetTime));
    return std::clamp(t, 0.0f, 1.0f);
}

void RaceStartCountDownWriter::ShowCount() {
    const Engine::Handle<RaceStartCountDownWriter> self(this);
    _sequence = Engine::Tweens::Sequence();
    Engine::TextBlock* text = CountDownText.Get();
    if (text) {
        Engine::Transform& t = text->GetTransform();
        _sequence.Append(Engine::Tweens::Scale(t, Engine::Vector3{1, 1, 1}, POP_IN_DURATION).SetEase(Engine::Ease::OutQuad))
            .Insert(POP_OUT_AT, Engine::Tweens::Scale(t, Engine::Vector3{}, POP_OUT_DURATION));
    } else {
        // An empty wait of 0.9 + 0.1 = 1 second keeps the pace the same as with a text.
        _sequence.AppendInterval(POP_OUT_AT + POP_OUT_DURATION);
    }
    _sequence.BindTo(this).OnComplete([self] {
        if (RaceStartCountDownWriter* writer = self.Get()) writer->Step();
    });

    const bool go = _remainingTime <= 0;
    if (text) {
        text->SetColor(TextColor.Evaluate(GradientTime()));
        text->SetText(go ? std::string(GO_TEXT) : Engine::NumberFormat::Integer(_remainingTime));
    }
    // The run starts with the first "GO!", whatever number the count began at.
    if (go && !_levelStartedRaised) {
        // Set before the raise, so a listener that leads back here cannot raise the event twice.
        _levelStartedRaised = true;
        if (auto* started = LevelStarted.Get()) started->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
    }
}

// From 1 the count goes to 0 and shows "GO!"; from 0 it goes to -1 and finishes.
void RaceStartCountDownWriter::Step() {
    // Past "GO!" every count is -1, so no count can run below the range of the number.
    _remainingTime = _remainingTime > 0 ? _remainingTime - 1 : -1;
    if (_remainingTime >= 0) {
        ShowCount();
        return;
    }
    OnCountDownComplete.Invoke();
}

}  // namespace Utilities
