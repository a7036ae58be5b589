#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/TextBlock.h"

namespace Vostrel::Scripts::UI {

// Shows the money balance as its short money text. It follows the balance
// from its creation to its destruction, also while disabled; the text is
// rewritten at once when the balance changes (no counting animation).
class MoneyText : public Engine::Component {
public:
    Engine::Handle<Engine::TextBlock> Text;

    // The amount the text shows.
    int VisualValue() const { return _visualValue; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnBalanceChanged(bool willAnimate);
    void FollowBalance();
    void WriteText();

    int _visualValue = 0;
    bool _subscribed = false;
};

}  // namespace Vostrel::Scripts::UI
