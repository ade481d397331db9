/*
 * Turns reported failures and answers into awayChanged(), emitted only when the state flips.
 */
#include "network/serviceoutage.h"

ServiceOutage::ServiceOutage(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ServiceOutage::boundPassed);
}

void ServiceOutage::failed()
{
    // Later failures leave a running timer alone, so the 10 s count from the first failure.
    if (!m_away && !m_timer.isActive())
        m_timer.start(boundMs);
}

void ServiceOutage::answered()
{
    m_timer.stop();
    if (!m_away)
        return;
    m_away = false;
    emit awayChanged(false);
}

void ServiceOutage::boundPassed()
{
    m_timer.stop();
    if (m_away)
        return;
    m_away = true;
    emit awayChanged(true);
}
