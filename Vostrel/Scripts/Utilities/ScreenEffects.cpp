/*
 * Runs flashes and fades as colour tweens on one shared image, each new effect killing the running
 * one before it sets its start colour. The image's input-blocking flag carries state between them:
 * Fade sets it and clears it on completion, and Flash reads it to learn whether that clearing is
 * still owed.
 */
#include "Vostrel/Scripts/Utilities/ScreenEffects.h"

#include "Engine/Core/Log.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/RectTransform.h"

namespace Vostrel::Scripts::Utilities {

namespace {

// The tween begins at the image's current colour, so callers set the start colour first. Getter
// and setter go through a handle and tolerate a destroyed image; BindTo ties the tween to the
// image that KillTarget is later given.
Engine::TweenHandle TweenColor(Engine::ScreenImage* image, Engine::Color end, float duration) {
    Engine::Handle<Engine::ScreenImage> h(image);
    return Engine::Tweens::To(
               [h] { return h ? h->GetColor() : Engine::Color::Clear(); },
               [h](Engine::Color c) {
                   if (Engine::ScreenImage* i = h.Get()) i->SetColor(c);
               },
               end, duration)
        .BindTo(image);
}

}  // namespace

void ScreenEffects::OnFirstFrame() {
    if (Engine::ScreenImage* image = ScreenEffectImage.Get()) {
        image->SetBlocksInput(false);
    } else {
        Engine::Log::Error(NO_IMAGE_ERROR, &Object());
    }
}

void ScreenEffects::Flash(Engine::Color color, float maxAlpha, float duration) {
    Engine::ScreenImage* image = ScreenEffectImage.Get();
    if (!image) {
        Engine::Log::Error(NO_IMAGE_ERROR, &Object());
        return;
    }
    // Blocking now means a fade was cut short: its end is this flash's to carry out.
    const bool unblockAtEnd = image->BlocksInput();
    Engine::Tweens::KillTarget(*image, false);
    image->SetColor({color.r, color.g, color.b, maxAlpha});
    Engine::TweenHandle t = TweenColor(image, Engine::Color::Clear(), duration);
    if (unblockAtEnd) {
        Engine::Handle<Engine::ScreenImage> h(image);
        t.OnComplete([h] {
            if (Engine::ScreenImage* i = h.Get()) i->SetBlocksInput(false);
        });
    }
}

void ScreenEffects::Fade(Engine::Color color, float duration) {
    Engine::ScreenImage* image = ScreenEffectImage.Get();
    if (!image) {
        Engine::Log::Error(NO_IMAGE_ERROR, &Object());
        return;
    }
    // A fade that replaces another keeps input blocked throughout, because the new tween's
    // completion does the unblocking.
    image->SetBlocksInput(true);
    Engine::Tweens::KillTarget(*image, false);
    image->SetColor(Engine::Color::Clear());
    Engine::Handle<Engine::ScreenImage> h(image);
    // A duration of 1 gives 0.5 seconds to the colour and 0.5 back to clear.
    TweenColor(image, color, duration / 2)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .OnComplete([h] {
            if (Engine::ScreenImage* i = h.Get()) i->SetBlocksInput(false);
        });
}

Engine::Vector2 ScreenEffects::OverlaySize() const {
    // This object's rectangle wins even when its size is zero; the image is asked only when the
    // object has none.
    if (const auto* own = Object().GetComponent<Engine::RectTransform>()) return own->RectSize();
    if (const Engine::ScreenImage* image = ScreenEffectImage.Get()) return image->RectSize();
    return {};
}

}  // namespace Vostrel::Scripts::Utilities
