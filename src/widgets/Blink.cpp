#include "widgets/Blink.h"

#include "engine/GameObject.h"

void Blink::Shown()
{
    m_isBlink = true;
    if (m_blinkObject)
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
        if (m_isBlink && m_blinkObject)
            m_blinkObject->SetActive(!m_blinkObject->ActiveSelf());
    }
}
