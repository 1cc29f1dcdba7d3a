#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The fixed text that explains how the application uses AI: shown in sections by the settings,
// added to the assistant's knowledge base, and read whole by the self-test.
namespace AIExplainer {

struct Section {
    QUuid id;      // made once, when the list is first built
    QString icon;  // the name of a symbol icon
    QString title;
    QStringList points;
};

QString introduction();
// The six sections, in order; built once.
const QList<Section>& sections();
// The introduction and a line break, then per section a blank line, the title, and one "• " line
// per point; it ends with a line break.
QString plainText();
// The introduction, then per section its title followed by a line break and "• " per point.
QStringList knowledgeBody();

}  // namespace AIExplainer
