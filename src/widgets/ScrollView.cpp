/*
 * Holds a list of items under a content object and moves that content up and down by finger, mouse
 * wheel or keyboard focus. Update follows the drag first, then the wheel if no drag is on, then
 * the focus, and all three move the content through ScrollBy, which keeps it within its limits.
 * ScrollMove sets the position directly, without those limits. During a drag a transparent shield
 * lies over the items and takes the release.
 */
#include "widgets/ScrollView.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle that holds both: {0, 0, 10, 10} and {5, -5, 10, 10} give {0, -5, 15, 15}.
engine::Rect Union(const engine::Rect& a, const engine::Rect& b)
{
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void ScrollView::Bind(const Parts& parts)
{
    m_parts = parts;
}

void ScrollView::AddItem(engine::GameObject& item)
{
    // Without a content object the items sit on the view itself, and Update does not scroll them.
    item.SetParent(m_parts.contentTr ? m_parts.contentTr : &Object());
    item.localScale = engine::Vec3::One();
    m_itemList.push_back(&item);
}

engine::GameObject* ScrollView::GetItem(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_itemList[static_cast<size_t>(index)];
}

void ScrollView::RemoveItem(int index)
{
    if (index < 0 || index >= GetChildCount())
        return;
    GetEngine().Destroy(*m_itemList[static_cast<size_t>(index)]);
    // A destroyed item must leave the list, because ScrollBy reads every entry. Later items move
    // down by one index.
    m_itemList.erase(m_itemList.begin() + index);
}

void ScrollView::RemoveAllItem()
{
    for (engine::GameObject* item : m_itemList)
        GetEngine().Destroy(*item);
    m_itemList.clear();
}

int ScrollView::GetChildCount() const
{
    return static_cast<int>(m_itemList.size());
}

void ScrollView::ScrollMove(int level)
{
    // Level 0 gives -360, level 2 gives 0 and level 3 gives 180.
    if (m_parts.contentTr)
        m_parts.contentTr->rect.anchoredPosition.y = static_cast<float>(level) * 180 - 360;
}

void ScrollView::Created()
{
    engine::Scene* scene = Object().GetScene();
    if (!scene)
        return;
    m_dragShield = &scene->CreateUI("DragShield", &Object());
    m_dragShield->rect.anchorMin = {0, 0};
    m_dragShield->rect.anchorMax = {1, 1};
    m_dragShield->rect.size = {0, 0};
    auto& image = m_dragShield->Add<engine::Image>();
    image.color = engine::Color::Clear();
    // Clear but hit by presses: the shield is there to take them, not to be seen.
    image.takesHits = true;
    m_dragShield->SetActive(false);
}

void ScrollView::Hidden()
{
    // Otherwise a finger held while the view is hidden would still be followed when it is shown
    // again.
    EndDrag();
}

void ScrollView::Update()
{
    if (!m_parts.contentTr)
        return;
    FollowDrag();
    if (!m_dragging)
        FollowWheel();
    FollowFocus();
}

void ScrollView::FollowFocus()
{
    // A mouse press moves the focus too, but a list must not jump under the mouse.
    const engine::Button* focused = m_parts.focus && m_parts.focus->RingShown() ? m_parts.focus->Focused() : nullptr;
    const engine::GameObject* entry = nullptr;
    // Climbs from the focused button to the direct child of the content that holds it, so a button
    // deep inside a row brings the whole row into view.
    for (const engine::GameObject* o = focused ? &focused->Object() : nullptr; o && o != &Object(); o = o->Parent())
        if (o->Parent() == m_parts.contentTr) {
            entry = o;
            break;
        }
    // Scrolls once for each change of entry, so the player can then scroll away from it by hand.
    // Losing the focus clears the entry, and coming back to it scrolls again.
    if (entry == m_followed)
        return;
    m_followed = entry;
    if (entry)
        ScrollBy(Object().DrawnRect().Center().y - entry->DrawnRect().Center().y);
}

void ScrollView::FollowDrag()
{
    const engine::Input& input = GetEngine().GetInput();
    // -1 means that no finger is followed. The first one to land on the view is kept until it
    // lifts, and others are ignored meanwhile.
    if (m_dragFinger < 0) {
        for (const engine::Touch& t : input.Touches())
            if (t.phase == engine::TouchPhase::Began && Reaches(t.position)) {
                m_dragFinger = t.fingerId;
                m_dragFrom = t.position;
                break;
            }
        return;
    }
    const auto touch = std::find_if(input.Touches().begin(), input.Touches().end(),
        [&](const engine::Touch& t) { return t.fingerId == m_dragFinger; });
    if (touch == input.Touches().end()) {
        EndDrag();
        return;
    }
    if (!m_dragging && std::fabs(touch->position.y - m_dragFrom.y) > DRAG_THRESHOLD) {
        // The content follows from here on, so it does not jump by the threshold.
        m_dragging = true;
        m_dragFrom = touch->position;
        if (m_dragShield) {
            m_dragShield->SetAsLastSibling();
            m_dragShield->SetActive(true);
        }
    }
    if (m_dragging) {
        ScrollBy(touch->position.y - m_dragFrom.y);
        // Updated even when ScrollBy stopped at a limit, so the content answers at once when the
        // finger turns back.
        m_dragFrom = touch->position;
    }
    // The release has been dispatched by now: the shield kept it from becoming a tap.
    if (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Cancelled)
        EndDrag();
}

void ScrollView::FollowWheel()
{
    const engine::Input& input = GetEngine().GetInput();
    const float notches = input.WheelDelta();
    if (notches != 0 && Reaches(input.MousePosition()))
        ScrollBy(-notches * WHEEL_STEP); // away from the user shows what lies above
}

void ScrollView::ScrollBy(float dy)
{
    const engine::Rect view = Object().DrawnRect();
    // Items may reach beyond the content's own rectangle, so the shown ones are added to it;
    // hidden ones take no room.
    engine::Rect extent = m_parts.contentTr->DrawnRect();
    for (const engine::GameObject* item : m_itemList)
        if (item->ActiveInHierarchy())
            extent = Union(extent, item->DrawnRect());
    // The content's top may not come below the view's top, nor its bottom above the view's
    // bottom; content shorter than the view stays put at the top. Content left out of that
    // range (ScrollMove puts it anywhere) moves only back toward it, never with a jump.
    const float toTop = view.y + view.h - (extent.y + extent.h);
    // With the view from 0 to 400 and the content from -200 to 400, toTop is 0 and toBottom is
    // 200, so dy = 250 moves 200 and dy = -50 moves nothing. Content from 300 to 400 gives 0 for
    // both and stays put.
    const float toBottom = std::max(toTop, view.y - extent.y);
    const float moved = std::clamp(dy, std::min(toTop, 0.0f), std::max(toBottom, 0.0f));
    const engine::GameObject* holder = m_parts.contentTr->Parent();
    const float scale = holder && holder->IsRect() ? holder->ScreenScale().y : 1;
    // The distance is in drawn units and the position in the holder's: at scale 2, a move of 100
    // adds 50. A scale of zero is left out, as it cannot be divided by.
    if (scale != 0)
        m_parts.contentTr->rect.anchoredPosition.y += moved / scale;
}

bool ScrollView::Reaches(engine::Vec2 pos) const
{
    // Only the topmost object hit counts, so a press on something drawn over the list does not
    // scroll it. The shield is a child of the view and does count.
    for (const engine::GameObject* o = GetEngine().HitTest(pos); o; o = o->Parent())
        if (o == &Object())
            return true;
    return false;
}

void ScrollView::EndDrag()
{
    m_dragFinger = -1;
    m_dragging = false;
    // The shield is null when Created found no scene; dragging works without it.
    if (m_dragShield)
        m_dragShield->SetActive(false);
}
