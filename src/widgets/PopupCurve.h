#pragma once

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vec3.h"

#include <array>

namespace engine {
struct RectTransform;
}

class GameManager;

// The slide of every popup: showing the panel's object slides it up from one design screen
// below to its resting place (local (0, 0)); ClosePopup() slides it down out of view and
// hides it. Both slides run on unscaled time, so they also work while the game is slowed or
// stopped. A close asked for during the open slide waits until the open slide has ended.
//
// Build the panel active under its popup's root: when first created it hides itself (unless
// isAwakeActive), and a popup opens by showing its root and then the panel.
class PopupCurve : public engine::Component {
public:
    struct Parts {
        bool isParentFalse = false; // the end of the close slide also hides the popup's root
        bool isAwakeActive = false; // the panel stays shown when it is first created
        // Fraction of the slide (0..1) to factor: [0] opens and should end at 1, [1] closes and
        // should start at 0. Scene data; the defaults ease out and ease in.
        std::array<engine::Curve, 2> animCurve{DefaultOpenCurve(), DefaultCloseCurve()};
        // Gives the device screen's height, which the close slide covers; the live controller
        // when left empty, and the design height without one.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts);

    bool m_isOpen = false; // the open slide is running
    bool m_isClose = false; // the close slide is running or asked for
    engine::RectTransform* m_tr = nullptr; // the panel's own rectangle, set when created
    engine::Vec3 m_initPos{0, -1136, 0}; // where the open slide starts and the panel waits
    float m_moveTimer = 0; // seconds into the current slide
    float m_moveTime = 0.3f; // the length of each slide

    // Shows the panel, sliding it in; asked again while it slides away, it slides in afresh
    // from below.
    void OpenPopup();
    void ClosePopup();
    void SetTime(float time);

    void Created() override;
    void Shown() override;
    void Update() override;

    static engine::Curve DefaultOpenCurve();
    static engine::Curve DefaultCloseCurve();

private:
    float ScreenHeight() const;
    // Adds this frame's real time; true when the slide has run `length`.
    bool Advance(float length);
    // m_moveTime, or brief with reduced motion.
    float SlideTime() const;
    void Place(float x, float y);

    Parts m_parts;
};
