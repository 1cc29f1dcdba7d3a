/*
 * Builds branded card specs from fixed sample text, has BrandedCards draw them at chosen moments
 * and sizes, and stores the pictures as PNG files below the private base. Each entry point asks
 * for that base first and stops with a failure when it is empty. A spec holds the card's content
 * and theme; previewFrame, or a FrameSource made from the spec, turns it into a picture for one
 * time and size. The pictures are encoded in memory and handed to AtomicFile as finished bytes.
 * The single-card proof prints per picture, while the swatch sheet and the outro set each print
 * one line at their end.
 */
#include "SelfTest/Render/CardProofs.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Tasks.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Reframer/Reframer.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPainter>

namespace SelfTest {

namespace {

// Encodes through a buffer that writes straight into the byte array. Answers nothing for a null
// image or when the encoder refuses, so a caller that gets a value holds a finished PNG.
std::optional<QByteArray> cardPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

// "OK: <path>" once written; "FAILED: <name> rendered nil" for a missing picture.
void writeCardProof(const QImage& image, const QString& folder, const QString& name)
{
    if (image.isNull()) {
        print(QStringLiteral("FAILED: %1 rendered nil").arg(name));
        return;
    }
    const QString path = QDir(folder).filePath(name);
    if (const auto png = cardPng(image); png && AtomicFile::write(path, *png))
        print(QStringLiteral("OK: ") + path);
}

// Prints nothing itself: renderOutroCards names the folder once at its end instead of listing each
// picture.
void writeOutroProof(const QImage& image, const QString& folder, const QString& name)
{
    if (const auto png = cardPng(image))
        AtomicFile::write(QDir(folder).filePath(name), *png);
}

// Gives the time as it stands in a file name. The shortest form of 3.0 is "3", which gets ".0"
// back, while 0.5 and 1.6 already have their point and stay; the intro files therefore end in
// t0.5, t1.6 and t3.0.
QString proofTime(double seconds)
{
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

const QString kStats = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  3,100 SF");

}  // namespace

// One theme serves the intro, the frame drawn on a worker and the outro, so the three can be
// compared by eye. The two colours are handed on as given, without a check here.
int runCardProof(const QString& primary, const QString& accent, const QString& mode, const QString& background)
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    BrandingTheme theme;
    theme.primaryColorHex = primary;
    theme.accentColorHex = accent;
    // Font name and trim colour are emptied explicitly, so the proof depends on the four arguments
    // and not on what a new theme starts with.
    theme.fontName.reset();
    // A stored name that matches no entry falls back instead of failing: an unknown background
    // becomes gradientDrift, and an unknown mode on the next line becomes brand.
    theme.background = enumFromStored<CardBackground>(background).value_or(CardBackground::gradientDrift);
    theme.backgroundMode = enumFromStored<CardBackgroundMode>(mode).value_or(CardBackgroundMode::brand);
    theme.trimColorHex.clear();
    const BrandedCards::Spec intro =
        BrandedCards::introSpec(QStringLiteral("JUST LISTED"), QStringLiteral("2210 Quarrow Lane"),
                                QStringLiteral("Hill Country Modern"), kStats, QStringLiteral("$985,000"), QImage(),
                                theme, CardStyle::elegant);
    const QSizeF size(1920, 1080);
    for (double t : {0.5, 1.6, 3.0})
        writeCardProof(BrandedCards::previewFrame(intro, t, size), base,
                       QStringLiteral("card-proof-intro-t%1.png").arg(proofTime(t)));

    // Made on this thread but asked for its frame on a worker. The time, 1.6, and the size equal
    // those of the second intro proof, so the two files should show the same card.
    const BrandedCards::FrameSource source(intro, size);
    QImage offMain;
    {
        // A pool of its own, ended before the routine is: the fonts the frame used go with it.
        Tasks worker(1);
        // The wait is needed: the job writes offMain and reads source by reference, so both must
        // stay alive and untouched until it has ended. offMain is declared outside the block
        // because it is used after the pool is gone.
        worker.run([&](std::stop_token) { offMain = source.frame(1.6); }).wait();
    }
    writeCardProof(offMain, base, QStringLiteral("card-proof-offmain-t1.6.png"));

    BrandedCards::AgentBlock agent;
    agent.name = QStringLiteral("Avery Collins");
    agent.title = QStringLiteral("REALTOR\u00ae");
    agent.brokerage = QStringLiteral("Quarrow Realty Group");
    agent.contactItems = {CardContact{ContactKind::phone, QStringLiteral("(512) 555-0148")}};
    agent.accentHex = accent;
    // The empty images and strings leave out the logo, affiliation and credit, so this outro shows
    // just the agent block on the theme.
    const QList<BrandedCards::Spec> outros{BrandedCards::outroSpec({agent}, QImage(), theme, CardStyle::elegant,
                                                                   QString(), QString(), QImage(), std::nullopt,
                                                                   CardEntrance::fade)};
    // The list index becomes part of the file name; with the one spec above the file is
    // card-proof-outro-0.png.
    for (qsizetype i = 0; i < outros.size(); ++i)
        writeCardProof(BrandedCards::previewFrame(outros[i], 3.0, size), base,
                       QStringLiteral("card-proof-outro-%1.png").arg(i));
    return 0;
}

// Lays the backgrounds out in two columns, in the order of the enum's entries, each drawn as the
// same intro card so that the background is what differs.
int renderCardSwatches()
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    // Width is two cells of 360 with three gaps of 16, which makes 768. Height is four rows of 200
    // with five gaps of 16, which makes 880. That is room for eight cells; a ninth would start at
    // y = 880, below the sheet, so more backgrounds need a taller sheet and a new 664.
    QImage sheet(768, 880, QImage::Format_ARGB32_Premultiplied);
    if (sheet.isNull())
        return fail(QStringLiteral("context"));
    sheet.fill(QColor::fromRgbF(0.08f, 0.08f, 0.08f));
    QPainter painter(&sheet);
    int i = 0;
    for (const auto& entry : EnumTraits<CardBackground>::entries) {
        const BrandingTheme theme{QStringLiteral("#14253D"), QStringLiteral("#E8BA45"), std::nullopt, entry.value,
                                  CardBackgroundMode::brand, QString()};
        // The background's own label takes the place of the eyebrow text, so each cell says which
        // background it shows.
        const BrandedCards::Spec spec = BrandedCards::introSpec(
            enumLabel(entry.value).toUpper(), QStringLiteral("1208 Lakeshore Drive"),
            QStringLiteral("Modern Lakefront Retreat"), QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF"),
            QStringLiteral("$1,250,000"), QImage(), theme, CardStyle::elegant);
        const QImage frame = BrandedCards::previewFrame(spec, 1.6, QSizeF(360, 200));
        // Cells counted from the lower left: y = 664 − 216 × row is its bottom edge.
        const double bottom = 664 - 216 * (i / 2);
        // Turns the bottom edge, counted upwards, into the top edge Qt wants, counted downwards.
        // Row 0 has bottom 664 and top 880 - 664 - 200 = 16; row 1 has bottom 448 and top 232.
        // Even cells go left, odd ones right.
        if (!frame.isNull())
            painter.drawImage(QRectF(i % 2 == 0 ? 16 : 392, 880 - bottom - 200, 360, 200), frame);
        // Counts even when a frame was null, so a missing card leaves a gap and the later ones
        // keep their places.
        ++i;
    }
    // The painter must let go of the sheet before the sheet is encoded.
    painter.end();
    const auto png = cardPng(sheet);
    if (!png)
        return fail(QStringLiteral("image"));
    const QString path = QDir(base).filePath(QStringLiteral("card-swatches.png"));
    if (!AtomicFile::write(path, *png))
        return fail(QStringLiteral("write"));
    print(QStringLiteral("OK: ") + path);
    return 0;
}

int renderOutroCards()
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));
    QImage portrait(420, 560, QImage::Format_ARGB32_Premultiplied);
    portrait.fill(QColor::fromRgbF(0.45f, 0.45f, 0.45f));
    {
        // The inner block ends the painter before the portrait is handed to the reframer; the logo
        // below is painted the same way.
        QPainter painter(&portrait);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.72f, 0.72f, 0.72f));
        // A light disc for a head: its top is at 560 - 360 - 160 = 40, and its centre at 130 + 80
        // = 210, the middle of the 420 wide picture.
        painter.drawEllipse(QRectF(130, 560 - 360 - 160, 160, 160));
    }
    const QImage headshot = Reframer::agentHeadshot(portrait);
    QImage logo(700, 170, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the fill is required; it also leaves the lettering
    // without a backdrop, and the card shows through around it.
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        QFont font;
        // Size in pixels, not points, so the lettering does not grow with the screen's resolution.
        font.setPixelSize(84);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(0.92f, 0.92f, 0.92f));
        painter.drawText(QPointF(20, 170 - 55), QStringLiteral("QUARROW"));
    }
    const QString folder = QDir(base).filePath(QStringLiteral("outro-tests"));
    QDir().mkpath(folder);

    const QList<CardContact> contacts{{ContactKind::phone, QStringLiteral("(512) 555-0148")},
                                      {ContactKind::email, QStringLiteral("avery@quarrowrealty.example")},
                                      {ContactKind::website, QStringLiteral("quarrowrealty.example")}};
    const QString brokerage = QStringLiteral("Quarrow Realty Group");
    const QString title = QStringLiteral("REALTOR\u00ae \u00b7 Broker Associate");
    // The four blocks cover different amounts of content: a has everything, b no contacts, c only
    // a heading and contacts without a headshot, and d a shorter title with the first two
    // contacts, phone and email.
    const BrandedCards::AgentBlock a{QStringLiteral("Avery Collins"), title, brokerage, contacts, QString(), headshot};
    const BrandedCards::AgentBlock b{QStringLiteral("Avery Collins"), title, brokerage, {}, QString(), headshot};
    const BrandedCards::AgentBlock c{QStringLiteral("Get in touch"), QString(), QString(), contacts, QString(), QImage()};
    const BrandedCards::AgentBlock d{QStringLiteral("Jordan Reyes"), QStringLiteral("REALTOR\u00ae"), brokerage,
                                     contacts.first(2), QString(), headshot};
    const QString affiliation = QStringLiteral("Each office is independently owned and operated.");
    const QString credit = QStringLiteral("Produced by Morgan Ellis");
    for (const auto& entry : EnumTraits<CardBackgroundMode>::entries) {
        const BrandingTheme theme{QStringLiteral("#14253D"), QStringLiteral("#E8BA45"), std::nullopt,
                                  CardBackground::gradientDrift, entry.value, QString()};
        const QString mode = enumStored(entry.value);
        // Fixes what the five pictures share, including this round's theme, and leaves agent, logo
        // and the two small-print texts to vary.
        const auto outro = [&](const BrandedCards::AgentBlock& agent, const QImage& mark, const QString& affiliationText,
                               const QString& creditText) {
            return BrandedCards::outroSpec({agent}, mark, theme, CardStyle::elegant, affiliationText, creditText, QImage(),
                                           std::nullopt, CardEntrance::fade);
        };
        const QSizeF wide(1280, 720), tall(720, 1280);
        // The stored name of the mode is part of each file name, so the rounds of the loop do not
        // overwrite one another.
        writeOutroProof(BrandedCards::previewFrame(outro(a, logo, affiliation, credit), 3.0, wide), folder,
                        QStringLiteral("outro-%1-16x9.png").arg(mode));
        writeOutroProof(BrandedCards::previewFrame(outro(b, logo, QString(), QString()), 3.0, tall), folder,
                        QStringLiteral("outro-%1-9x16-a.png").arg(mode));
        writeOutroProof(BrandedCards::previewFrame(outro(c, QImage(), affiliation, credit), 3.0, tall), folder,
                        QStringLiteral("outro-%1-9x16-b.png").arg(mode));
        writeOutroProof(BrandedCards::previewFrame(outro(a, logo, QString(), QString()), 3.0, wide), folder,
                        QStringLiteral("outro-%1-16x9-co1.png").arg(mode));
        writeOutroProof(BrandedCards::previewFrame(outro(d, logo, affiliation, credit), 3.0, wide), folder,
                        QStringLiteral("outro-%1-16x9-co2.png").arg(mode));
    }
    print(QStringLiteral("OK: outro cards \u2192 ") + folder);
    return 0;
}

}  // namespace SelfTest
