/*
 * Turns eased progress into writes on a value: Begin stores the start and settles the end, then
 * Apply blends between them. Begin has to come before Distance and Apply, which work from what it
 * stored. With a relative tween Begin replaces the offset by the absolute end, so a second
 * relative Begin would add to an end already resolved. The transform targets keep a handle and
 * skip their work when it no longer resolves, while the getter and setter targets call their
 * functions unchecked. PunchOffset supplies a decaying swing that starts and ends at zero instead
 * of a blend.
 */
#include "Engine/Tween/TweenTarget.h"

#include <cmath>

#include "Engine/Math/MathUtil.h"

namespace Engine::TweenTargets {
namespace {

// Lands exactly on b at e == 1 (a + (b - a) * 1 need not be b in floats).
template <class T>
T Mix(const T& a, const T& b, float e) {
    if (e == 1.0f) return b;
    // Progress is not clamped, so an overshooting ease passes the end: from 0 to 10, e = 1.1 gives
    // 11.
    return a + (b - a) * e;
}

// These overloads stand before ValueTarget because a float argument brings no namespace to search,
// so a later overload would not be found from the template.
float Length(float v) { return std::fabs(v); }
float Length(Vector2 v) { return v.Magnitude(); }
float Length(Vector3 v) { return v.Magnitude(); }
// Alpha counts like a colour channel, so a pure fade still has a distance.
float Length(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

// T needs addition, subtraction, scaling by a float and a Length overload. Both functions must
// hold a callable, and whatever they capture must outlive the tween.
template <class T>
class ValueTarget final : public TweenTarget {
public:
    ValueTarget(std::function<T()> get, std::function<void(T)> set, T end)
        : _get(std::move(get)), _set(std::move(set)), _end(end) {}

    void Begin(bool relative) override {
        _start = _get();
        // Until here _end holds the offset: a start of 3 with an offset of 2 becomes an end of 5.
        if (relative) _end = _start + _end;
    }
    float Distance() const override { return Length(_end - _start); }
    void Apply(float e) override { _set(Mix(_start, _end, e)); }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _start{};
    T _end;
};

// Counter: interpolates in double precision and writes the nearest integer.
class IntTarget final : public TweenTarget {
public:
    IntTarget(std::function<int()> get, std::function<void(int)> set, int end)
        : _get(std::move(get)), _set(std::move(set)), _end(end) {}

    void Begin(bool relative) override {
        _start = _get();
        // The sum is taken in long long because two large ints could overflow int before
        // SaturateToInt sees the result.
        if (relative) _end = Math::SaturateToInt(static_cast<long long>(_start) + _end);
    }
    float Distance() const override {
        // Widened before subtracting, since the gap between a very negative and a very positive
        // int does not fit in an int.
        return static_cast<float>(std::fabs(static_cast<double>(_end) - static_cast<double>(_start)));
    }
    void Apply(float e) override {
        // Both ends are written as the stored integers, with no rounding step involved.
        if (e == 1.0f) {
            _set(_end);
        } else if (e == 0.0f) {
            _set(_start);
        } else {
            // A double holds every 32-bit int exactly, whereas a float starts skipping integers
            // above 16777216. From 0 to 10, e = 0.26 gives 2.6 and writes 3.
            const double a = _start;
            const double b = _end;
            _set(Math::RoundToInt(a + (b - a) * static_cast<double>(e)));
        }
    }

private:
    std::function<int()> _get;
    std::function<void(int)> _set;
    int _start = 0;
    int _end;
};

class MoveTarget final : public TweenTarget {
public:
    MoveTarget(Transform& t, MoveSpace space, Vector3 end) : _t(&t), _space(space), _end(end) {}

    void Begin(bool relative) override {
        Transform* t = _t.Get();
        if (!t) return;
        _start = _space == MoveSpace::Local ? t->LocalPosition() : t->Position();
        // The single-axis modes carry their coordinate in _end.x whichever axis they move. The
        // other two components are copied from the start so that Distance measures that axis
        // alone: WorldY from {1, 2, 3} with a relative 5 ends at {1, 7, 3}, a distance of 5.
        switch (_space) {
            case MoveSpace::World:
            case MoveSpace::Local:
                if (relative) _end = _start + _end;
                break;
            case MoveSpace::WorldX:
                _end = {relative ? _start.x + _end.x : _end.x, _start.y, _start.z};
                break;
            case MoveSpace::WorldY:
                _end = {_start.x, relative ? _start.y + _end.x : _end.x, _start.z};
                break;
            case MoveSpace::WorldZ:
                _end = {_start.x, _start.y, relative ? _start.z + _end.x : _end.x};
                break;
        }
    }
    float Distance() const override { return (_end - _start).Magnitude(); }
    void Apply(float e) override {
        Transform* t = _t.Get();
        if (!t) return;
        Vector3 v = Mix(_start, _end, e);
        switch (_space) {
            case MoveSpace::World:
                t->SetPosition(v);
                break;
            case MoveSpace::Local:
                t->SetLocalPosition(v);
                break;
            // The position is read again and one component replaced, so another tween or game code
            // can move the other axes meanwhile. Writing v whole would pin them to their start
            // values.
            case MoveSpace::WorldX: {
                Vector3 p = t->Position();
                p.x = v.x;
                t->SetPosition(p);
                break;
            }
            case MoveSpace::WorldY: {
                Vector3 p = t->Position();
                p.y = v.y;
                t->SetPosition(p);
                break;
            }
            case MoveSpace::WorldZ: {
                Vector3 p = t->Position();
                p.z = v.z;
                t->SetPosition(p);
                break;
            }
        }
    }

private:
    Handle<Transform> _t;
    MoveSpace _space;
    Vector3 _start;
    Vector3 _end;
};

// Sums the short-way turn of the three angles, so 350 to 10 counts as 20, not 340.
float AngleGap(Vector3 from, Vector3 to) {
    return std::fabs(WrapAngle(to.x - from.x)) + std::fabs(WrapAngle(to.y - from.y)) +
           std::fabs(WrapAngle(to.z - from.z));
}

// Turns each Euler angle from the current angles toward the end angles.
class EulerTarget final : public TweenTarget {
public:
    EulerTarget(Transform& t, bool world, Vector3 end) : _t(&t), _world(world), _end(end) {}

    void Begin(bool relative) override {
        Transform* t = _t.Get();
        if (!t) return;
        Vector3 current = _world ? t->EulerAngles() : t->LocalEulerAngles();
        // An offset is kept unwrapped, so a relative 720 makes two full turns. An absolute end
        // turns each angle by at most 180 degrees.
        if (relative) {
            _start = current;
            _delta = _end;
            _end = _start + _delta;
            return;
        }
        // The same rotation has a second Euler triple; start from the one
        // nearer the end so that every angle turns the short way.
        Vector3 other{180.0f - current.x, current.y + 180.0f, current.z + 180.0f};
        // With current {170, 0, 0} and end {10, 180, 170} the gaps are 510 and, from the other
        // triple {10, 180, 180}, only 10, so the other is chosen. A tie keeps the current angles.
        _start = AngleGap(other, _end) < AngleGap(current, _end) ? other : current;
        _delta = {WrapAngle(_end.x - _start.x), WrapAngle(_end.y - _start.y), WrapAngle(_end.z - _start.z)};
    }
    float Distance() const override {
        // The three angles turn at the same time, so the largest one sets the distance: {90, -120,
        // 30} gives 120.
        return std::fmax(std::fabs(_delta.x), std::fmax(std::fabs(_delta.y), std::fabs(_delta.z)));
    }
    void Apply(float e) override {
        Transform* t = _t.Get();
        if (!t) return;
        // The sum can land whole turns away from _end, as 350 + 20 does for an end of 10, so the
        // last step uses the requested angles themselves.
        Quaternion q = e == 1.0f ? Quaternion::Euler(_end) : Quaternion::Euler(_start + _delta * e);
        if (_world) {
            t->SetRotation(q);
        } else {
            t->SetLocalRotation(q);
        }
    }

private:
    Handle<Transform> _t;
    bool _world;
    Vector3 _end;
    Vector3 _start;
    Vector3 _delta;
};

class RotationTarget final : public TweenTarget {
public:
    RotationTarget(Transform& t, Quaternion end) : _t(&t), _end(end) {}

    void Begin(bool relative) override {
        Transform* t = _t.Get();
        if (!t) return;
        _start = t->Rotation();
        // The order matters, as quaternion products do not commute: the offset is the right-hand
        // factor.
        if (relative) _end = _start * _end;
    }
    float Distance() const override { return Quaternion::Angle(_start, _end); }
    void Apply(float e) override {
        Transform* t = _t.Get();
        if (!t) return;
        if (e == 1.0f) {
            t->SetRotation(_end);
        } else if (e == 0.0f) {
            t->SetRotation(_start);
        } else {
            // The unclamped form lets an overshooting ease turn past either end.
            t->SetRotation(Quaternion::SlerpUnclamped(_start, _end, e));
        }
    }

private:
    Handle<Transform> _t;
    Quaternion _end;
    Quaternion _start;
};

class ScaleTarget final : public TweenTarget {
public:
    ScaleTarget(Transform& t, Vector3 end) : _t(&t), _end(end) {}

    void Begin(bool relative) override {
        Transform* t = _t.Get();
        if (!t) return;
        _start = t->LocalScale();
        if (relative) _end = _start + _end;
    }
    // Measured across the three axes together: {1, 1, 1} to {2, 2, 2} is about 1.73, not 1.
    float Distance() const override { return (_end - _start).Magnitude(); }
    void Apply(float e) override {
        if (Transform* t = _t.Get()) t->SetLocalScale(Mix(_start, _end, e));
    }

private:
    Handle<Transform> _t;
    Vector3 _end;
    Vector3 _start;
};

class PunchTarget final : public TweenTarget {
public:
    // Vibrato is raised to at least 1 because PunchOffset divides by it. NaN elasticity is
    // replaced before clamping, since comparisons with NaN are false.
    PunchTarget(Transform& t, PunchKind kind, Vector3 punch, int vibrato, float elasticity)
        : _t(&t), _kind(kind), _punch(punch), _vibrato(vibrato < 1 ? 1 : vibrato),
          _elasticity(Math::Clamp01(std::isnan(elasticity) ? 1.0f : elasticity)) {}

    // The relative flag has no effect, because the punch is already an offset from the start.
    void Begin(bool) override {
        Transform* t = _t.Get();
        if (!t) return;
        switch (_kind) {
            case PunchKind::Scale:
                _start = t->LocalScale();
                break;
            case PunchKind::Position:
                _start = t->LocalPosition();
                break;
            case PunchKind::Rotation:
                _startRotation = t->LocalRotation();
                break;
        }
    }
    // A punch always takes its duration in seconds.
    float Distance() const override { return -1.0f; }
    void Apply(float e) override {
        Transform* t = _t.Get();
        if (!t) return;
        // The factor is exactly 0 at both ends, and the stored start is then written directly, so
        // the transform returns to it without rounding drift.
        const float k = PunchOffset(e, _vibrato, _elasticity);
        switch (_kind) {
            case PunchKind::Scale:
                t->SetLocalScale(k == 0.0f ? _start : _start + _punch * k);
                break;
            case PunchKind::Position:
                t->SetLocalPosition(k == 0.0f ? _start : _start + _punch * k);
                break;
            case PunchKind::Rotation:
                t->SetLocalRotation(k == 0.0f ? _startRotation : _startRotation * Quaternion::Euler(_punch * k));
                break;
        }
    }

private:
    Handle<Transform> _t;
    PunchKind _kind;
    Vector3 _punch;
    int _vibrato;
    float _elasticity;
    Vector3 _start;
    Quaternion _startRotation;
};

}  // namespace

// Gives the equivalent angle from -180 to 180, both included: 350 becomes -10 and -190 becomes
// 170. The remainder lies strictly within one turn, so a single correction is enough.
float WrapAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// Splits progress into equal half-sine swings of shrinking height, every second one to the
// opposite side. With vibrato 4, elasticity 0.5 and e = 0.375, x is 1.5: the middle of swing 1,
// height 3/4 times -0.5, giving -0.375.
float PunchOffset(float e, int vibrato, float elasticity) {
    // The negated test also catches NaN, which would otherwise reach the integer conversion.
    if (!(e > 0.0f) || e >= 1.0f) return 0.0f;
    const int swings = vibrato < 1 ? 1 : vibrato;
    const float n = static_cast<float>(swings);
    const float x = e * n;
    int k = Math::CheckedToInt(std::floor(x));
    // Just below e = 1 the product can round up to n; this keeps it in the last swing, where the
    // sine is back near zero.
    if (k >= swings) k = swings - 1;
    const float local = x - static_cast<float>(k);
    float amplitude = (n - static_cast<float>(k)) / n;
    // Elasticity 0 flattens the backward swings, and 1 gives them their full height.
    if (k % 2 == 1) amplitude *= -elasticity;
    return amplitude * std::sin(Math::PI * local);
}

// The factories only store their arguments. The start is read in Begin, so changes made to the
// value before then are taken into account.
std::unique_ptr<TweenTarget> Float(std::function<float()> get, std::function<void(float)> set, float end) {
    return std::make_unique<ValueTarget<float>>(std::move(get), std::move(set), end);
}
std::unique_ptr<TweenTarget> Int(std::function<int()> get, std::function<void(int)> set, int end) {
    return std::make_unique<IntTarget>(std::move(get), std::move(set), end);
}
std::unique_ptr<TweenTarget> Vec2(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end) {
    return std::make_unique<ValueTarget<Vector2>>(std::move(get), std::move(set), end);
}
std::unique_ptr<TweenTarget> Vec3(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end) {
    return std::make_unique<ValueTarget<Vector3>>(std::move(get), std::move(set), end);
}
std::unique_ptr<TweenTarget> Colour(std::function<Color()> get, std::function<void(Color)> set, Color end) {
    return std::make_unique<ValueTarget<Color>>(std::move(get), std::move(set), end);
}
// For the single-axis spaces, pass the coordinate or offset in end.x.
std::unique_ptr<TweenTarget> Move(Transform& t, MoveSpace space, Vector3 end) {
    return std::make_unique<MoveTarget>(t, space, end);
}
std::unique_ptr<TweenTarget> EulerRotation(Transform& t, bool world, Vector3 eulerEnd) {
    return std::make_unique<EulerTarget>(t, world, eulerEnd);
}
std::unique_ptr<TweenTarget> Rotation(Transform& t, Quaternion end) {
    return std::make_unique<RotationTarget>(t, end);
}
std::unique_ptr<TweenTarget> LocalScale(Transform& t, Vector3 end) {
    return std::make_unique<ScaleTarget>(t, end);
}
std::unique_ptr<TweenTarget> Punch(Transform& t, PunchKind kind, Vector3 punch, int vibrato, float elasticity) {
    return std::make_unique<PunchTarget>(t, kind, punch, vibrato, elasticity);
}

}  // namespace Engine::TweenTargets
