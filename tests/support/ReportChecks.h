#pragma once

// Checks of a laid-out printout that hold for every report: no two texts
// on one line of the paper run into each other.
#include "platform/report/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>

// Two texts overlap when their boxes share a stretch of one line: more than
// a hair across and a good part of a text's height down.
inline void expectNoTextsRunIntoEachOther(const report::Page& page)
{
    std::vector<const report::Placed*> texts;
    for (const report::Placed& p : page.items)
        if (p.kind == report::Placed::Kind::Text && !p.text.isEmpty())
            texts.push_back(&p);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF a = texts[i]->rect;
            const QRectF b = texts[j]->rect;
            const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
            const double down = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
            EXPECT_FALSE(across > 0.2 && down > 0.5 * std::min(a.height(), b.height()))
                << '"' << texts[i]->text.toStdString() << "\" runs into \"" << texts[j]->text.toStdString() << '"';
        }
}
