#include "Features/Settings/AiExplainerTab.h"
#include "Features/Settings/ExplainerGlyph.h"
#include "Features/Settings/SettingsTabFixture.h"

#include <QLabel>
#include <QScrollBar>

namespace AiExplainerTabTestsCases {

class AiExplainerTabTest : public SettingsTabFixture {
protected:
    // The texts of the page's labels, in order.
    static QStringList texts(const QWidget& page)
    {
        QStringList out;
        for (const QLabel* label : page.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                out.append(label->text());
        return out;
    }
};

TEST_F(AiExplainerTabTest, showsTheIntroThenEverySectionsTitleAndPointsInOrder)
{
    AiExplainerTab tab(context());
    EXPECT_EQ(tab.size(), QSize(480, 520));
    QStringList expected{AIExplainer::introduction()};
    for (const AIExplainer::Section& section : AIExplainer::sections()) {
        EXPECT_TRUE(ExplainerGlyph::knows(section.icon)) << section.icon.toStdString();
        expected.append(section.title);
        for (const QString& point : section.points)
            expected << QStringLiteral("\u2022") << point;
    }
    EXPECT_EQ(texts(*tab.widget()), expected);
}

TEST_F(AiExplainerTabTest, aSectionWithoutPointsShowsItsTitleAloneAndRepeatedPointsBothShow)
{
    const QList<AIExplainer::Section> sections{
        {QUuid::createUuid(), QStringLiteral("key"), QStringLiteral("Empty"), {}},
        {QUuid::createUuid(), QStringLiteral("eye"), QStringLiteral("Twice"), {QStringLiteral("Same"), QStringLiteral("Same")}},
    };
    AiExplainerTab tab(sections);
    EXPECT_EQ(texts(*tab.widget()),
              (QStringList{AIExplainer::introduction(), QStringLiteral("Empty"), QStringLiteral("Twice"),
                           QStringLiteral("\u2022"), QStringLiteral("Same"), QStringLiteral("\u2022"),
                           QStringLiteral("Same")}));
}

TEST_F(AiExplainerTabTest, longTextWrapsWithinThePageAndTallContentScrolls)
{
    // Text from a file or a user would show as typed: markup stays literal.
    const QString longPoint = QStringLiteral("<b>not bold</b> ") + QString(QStringLiteral("word ")).repeated(200);
    QList<AIExplainer::Section> sections;
    for (int i = 0; i < 6; ++i)
        sections.append({QUuid::createUuid(), QStringLiteral("cpu"), QStringLiteral("Section %1").arg(i), {longPoint}});
    AiExplainerTab tab(sections);
    tab.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tab.width(), 480);
    EXPECT_LE(tab.widget()->width(), 480);
    EXPECT_GT(tab.verticalScrollBar()->maximum(), 0);
    for (const QLabel* label : tab.widget()->findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
}

}  // namespace AiExplainerTabTestsCases
