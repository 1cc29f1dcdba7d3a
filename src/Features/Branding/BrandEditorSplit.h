#pragma once

class QWidget;

// The two columns of an editor with previews: the form, 320 to 440 wide, beside the previews
// that take the rest; together they fill `host`. Main thread.
namespace BrandEditorSplit {
void fill(QWidget& host, QWidget* form, QWidget* previews);
}
