/*
 * Flips a bound object on and off from a sequence that starts when this one is shown and ends by a
 * shared flag after it is hidden.
 */
#include "widgets/Blink.h"

#include "engine/GameObject.h"

void Blink::Bind(const Parts& parts)
{
    m_parts = parts;
}

void Blink::Shown()
{
    m_isBlink = true;
    if (m_parts.blinkObject)
        StartSequence(CBlink(BLINK_TIME));
}

void Blink::Hidden()
{
    m_isBlink = false;
}

engine::Sequence Blink::CBlink(float interval)
{
    while (m_isBlink) {
        co_await engine::WaitSeconds(interval);
        // Tested again because hiding may have cleared the flag during the wait.
        if (m_isBlink && m_parts.blinkObject)
            m_parts.blinkObject->SetActive(!m_parts.blinkObject->ActiveSelf());
    }
}
