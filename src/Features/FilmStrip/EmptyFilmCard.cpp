/*
 * Lays out one row of a glyph, two wrapped text lines and two push buttons, and paints a dim
 * rounded box with a dashed outline behind it. Clicks are passed on as the card's own signals, so
 * filling the film is left to whoever connects to them. The constructor ends in the state without
 * a blueprint; later calls to setBlueprint switch which button is prominent.
 */
#include "Features/FilmStrip/EmptyFilmCard.h"

#include "Features/Shell/Holidays.h"
#include "Features/Shared/FilmGlyph.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, int pixelSize, double tone)
{
    auto* label = new QLabel(text);
    // Fixes the format, as QLabel would otherwise guess it and could read the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    TextTone::set(label, TextTone::of(label, tone));
    return label;
}

QString prominentStyle()
{
    const QColor accent = Holidays::currentAccent();
    return QStringLiteral("QPushButton { background: %1; color: black; border-radius: 5px; padding: 3px 10px; }")
        .arg(accent.name());
}

}  // namespace

EmptyFilmCard::EmptyFilmCard(QWidget* parent)
    : QWidget(parent)
    , m_build(new QPushButton)
    , m_addAll(new QPushButton(QStringLiteral("Add All Videos")))
{
    setObjectName(QStringLiteral("emptyFilm"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(FilmGlyph::icon(QStringLiteral("film.stack"), TextTone::of(this, TextTone::tertiary), 22).pixmap(22, 22));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(headline, 13, TextTone::secondary));
    texts->addWidget(plainLabel(hint, 10, TextTone::tertiary));
    row->addLayout(texts, 1);
    m_build->setIcon(FilmGlyph::icon(QStringLiteral("pencil.and.ruler"), Qt::black, 14));
    m_addAll->setIcon(FilmGlyph::icon(QStringLiteral("film"), TextTone::of(this, 0.85), 14));
    row->addWidget(m_build);
    row->addWidget(m_addAll);
    connect(m_build, &QPushButton::clicked, this, &EmptyFilmCard::buildClicked);
    connect(m_addAll, &QPushButton::clicked, this, &EmptyFilmCard::addAllClicked);
    // Comes after the row has given both buttons their parent. m_styled is still false, so this
    // call passes the guard although the name is unchanged.
    setBlueprint(std::nullopt);
}

void EmptyFilmCard::setBlueprint(const std::optional<QString>& name)
{
    if (m_styled && name == m_blueprint)
        return;
    m_styled = true;
    m_blueprint = name;
    m_build->setVisible(name.has_value());
    // A name is shown as it is stored: an ampersand is a character, not a mnemonic.
    m_build->setText(name ? QStringLiteral("Build with \u201C%1\u201D").arg(QString(*name).replace(u'&', QStringLiteral("&&")))
                          : QString());
    m_build->setStyleSheet(prominentStyle());
    // An empty sheet returns the button to the plain style, so one button at a time is prominent.
    m_addAll->setStyleSheet(name ? QString() : prominentStyle());
}

void EmptyFilmCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 1.5 pen width, so the stroke stays inside the widget: at 200 pixels wide
    // it is centred on 0.75 and 199.25.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    p.fillPath(shape, QColor(0, 0, 0, 64));
    QPen dashed(QColor(255, 255, 255, 31), 1.5, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: 6 / 1.5 = 4 widths make a 6 pixel dash, and 4 / 1.5 a 4
    // pixel gap.
    dashed.setDashPattern({6 / 1.5, 4 / 1.5});
    p.setPen(dashed);
    p.drawPath(shape);
}
