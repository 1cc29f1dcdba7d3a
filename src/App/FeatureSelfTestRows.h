#pragma once

#include <QStringList>

// The command-line rows of the feature self-tests whose rules live in a view: each hands the
// view's own rule to its routine, so the routine checks the application's code and not a copy.
namespace FeatureSelfTestRows {

// The media grid's click, drag-rectangle and marquee rules.
int selection(const QStringList& values);

}  // namespace FeatureSelfTestRows
