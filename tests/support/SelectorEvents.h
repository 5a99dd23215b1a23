#pragma once

#include "tracking/ClientSelect.h"

#include <QStringList>

// Records the selector's events in the order raised, as "Added Ann", "Removed Ann",
// "Followed Ann" or "Followed none", the character shown by its ClientName at that moment.
class SelectorEvents {
public:
    explicit SelectorEvents(ClientSelect& selector)
    {
        QObject::connect(&selector, &ClientSelect::ClientAdded, [this](ClientSelect* s, const auto& c) {
            events << "Added " + s->ClientName(c);
        });
        QObject::connect(&selector, &ClientSelect::ClientRemoved, [this](ClientSelect* s, const auto& c) {
            events << "Removed " + s->ClientName(c);
        });
        QObject::connect(&selector, &ClientSelect::FollowedChanged, [this](ClientSelect* s, const auto& c) {
            events << "Followed " + (c ? s->ClientName(c) : QStringLiteral("none"));
        });
    }

    /// The events so far, emptied.
    QStringList take() { return std::exchange(events, {}); }

    QStringList events;
};
