#include "Platform/Stills/ImageFile.h"
#include "Platform/Log.h"
#include "Platform/Svg/SvgDrawProcess.h"
#include "Platform/Svg/SvgDrawWire.h"
#include "Platform/Svg/SvgImage.h"
#include "support/SvgFixtures.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray drawingSvgOf(const QByteArray& body)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='20' "
           "viewBox='0 0 40 20'>" + body + "</svg>";
}

QByteArray repeatedPart(const QByteArray& part, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Drawn as the program drew every SVG in its own process.
QImage drawnHere(const QByteArray& document, QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(document).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool saysTooCostly(const ImageError& error)
{
    // Stopped by a limit, or refused once its budget is spent.
    const QString said = error.description();
    return said.contains(QStringLiteral("takes more work than")) || said.contains(QStringLiteral("takes more memory than"))
        || said.contains(QStringLiteral("took too long or too much memory"));
}

// While it lives, the drawing program is another: a script, or a name where nothing lies.
class OtherDrawingProgram {
public:
    explicit OtherDrawingProgram(const QByteArray& script = {})
    {
        QString path = QStringLiteral("/nonexistent/quintara-svg-draw");
        if (!script.isEmpty()) {
            path = m_dir.filePath(QStringLiteral("reader"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("#!/bin/sh\ncat >/dev/null\n" + script + "\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SvgDrawProcess::useProgram(path);
    }
    ~OtherDrawingProgram() { SvgDrawProcess::useProgram(TestFixtures::svgDrawProgram()); }

private:
    QTemporaryDir m_dir{TestFixtures::scriptFolder() + QStringLiteral("/XXXXXX")};
};

}  // namespace

TEST(SvgDrawProcess, readsAndDrawsLogosAsTheRendererDoesInProcess)
{
    const QByteArray pictured = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><circle cx='10' cy='10' "
                                "r='8' fill='#2a6'/></svg>";
    const QByteArray logos[] = {
        drawingSvgOf("<defs><linearGradient id='g'><stop offset='0' stop-color='#c03'/><stop offset='1' stop-color='#03c' "
                     "stop-opacity='0.5'/></linearGradient></defs><rect x='1' y='1' width='38' height='18' rx='4' fill='url(#g)'/>"
                     "<circle cx='10' cy='10' r='6' fill='none' stroke='white' stroke-width='1.5'/>"
                     "<text x='18' y='14' font-family='sans-serif' font-size='9' fill='white'>Q&amp;R</text>"),
        drawingSvgOf("<style>.mark { fill: #246; stroke: #fc0 } g > .mark { stroke-width: 2 }</style>"
                     "<g><path class='mark' d='M2 18 L20 2 L38 18 Z'/></g><use xlink:href='#dot' x='4'/>"
                     "<circle id='dot' cx='20' cy='13' r='3' fill='#fc0'/>"
                     "<image x='28' y='0' width='12' height='12' xlink:href='data:image/svg+xml;base64,"
                     + pictured.toBase64() + "'/>"),
    };
    for (const QByteArray& logo : logos) {
        const auto svg = SvgImage::read(logo);
        ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString();
        EXPECT_EQ(svg->naturalSize(), QSizeF(40, 20));
        for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888}) {
            const auto drawn = svg->draw(QSize(160, 80), format);
            ASSERT_TRUE(drawn.has_value()) << drawn.error().description().toStdString();
            EXPECT_EQ(drawn->format(), format);
            EXPECT_EQ(*drawn, drawnHere(logo, QSize(160, 80), format)) << int(format);
        }
    }
    // A size from its view box alone, and none at all.
    EXPECT_EQ(SvgImage::read("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 12'/>")->naturalSize(), QSizeF(30, 12));
    EXPECT_TRUE(SvgImage::read("<svg xmlns='http://www.w3.org/2000/svg'/>")->naturalSize().isEmpty());
}

// The program's own process hands no outside SVG to Qt's renderer: with the drawing program
// named away, none is read, measured or drawn, by any way the program reads one.
TEST(SvgDrawProcess, readsNothingOutsideInTheProgramsOwnProcess)
{
    const QByteArray logo = drawingSvgOf("<rect width='40' height='20' fill='#39c'/><!-- its own -->");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));  // named like a photo
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(logo);
    }
    {
        const OtherDrawingProgram away;
        const auto read = SvgImage::read(logo);
        const auto rasterized = ImageFile::rasterizeSvg(logo, 40, false);
        const auto header = ImageFile::readHeader(file);
        const auto loaded = ImageFile::load(file, 40);
        for (const ImageError& error : {read.error(), rasterized.error(), header.error(), loaded.error()})
            EXPECT_TRUE(error.description().contains(QStringLiteral("/nonexistent/quintara-svg-draw could not be started")))
                << error.description().toStdString();
    }
    // Not held against the document.
    EXPECT_EQ(ImageFile::readHeader(file)->pixelSize, QSize(40, 20));
    EXPECT_EQ(ImageFile::load(file, 40)->pixelColor(20, 10), QColor(0x33, 0x99, 0xcc));
}

// Every count within the bounds, yet the filling of thousands of large stroked circles takes
// seconds: the drawing program is stopped, and the caller told why.
TEST(SvgDrawProcess, refusesADrawingThatCostsMoreThanItsLimits)
{
    QByteArray shapes;
    for (int i = 0; i < 9'000; ++i)
        shapes += "<circle cx='" + QByteArray::number(i % 40) + "' cy='" + QByteArray::number(i % 20)
            + "' r='30' fill='none' stroke='red' stroke-width='9' stroke-dasharray='0.3 0.2'/>";
    const QByteArray circles = drawingSvgOf(shapes);
    const auto drawn = ImageFile::rasterizeSvg(circles, 2048, true);
    ASSERT_FALSE(drawn.has_value());
    EXPECT_EQ(drawn.error().code, ImageError::Code::decodeFailed);
    EXPECT_TRUE(saysTooCostly(drawn.error())) << drawn.error().description().toStdString();

    // Remembered: the same document as large or larger is refused without the drawing program
    // (named away here, so a drawing that ran would say it could not start); a smaller one is tried.
    const auto svg = SvgImage::read(circles);
    ASSERT_TRUE(svg.has_value());
    const QSize asked = ImageFile::rasterizeSvg(drawingSvgOf("<rect width='40' height='20'/>"), 2048, true)->size();
    const OtherDrawingProgram away;
    const auto again = svg->draw(asked, QImage::Format_ARGB32_Premultiplied);
    const auto larger = svg->draw(asked * 2, QImage::Format_ARGB32_Premultiplied);
    const auto smaller = svg->draw(asked / 2, QImage::Format_ARGB32_Premultiplied);
    for (const auto& refused : {again, larger}) {
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(saysTooCostly(refused.error())) << refused.error().description().toStdString();
    }
    ASSERT_FALSE(smaller.has_value());
    EXPECT_TRUE(smaller.error().description().contains(QStringLiteral("could not be started")))
        << smaller.error().description().toStdString();
}

// What Qt's reader does as it reads, which no count of ours bounds: pictures inside the document
// decoded at their size, and style rules matched against every element. Each of these took the
// program itself ten seconds or more to read; now the drawing program is stopped, and the
// document refused at once when read again.
TEST(SvgDrawProcess, refusesDocumentsWhoseReadingCostsMoreThanItsLimits)
{
    QByteArray heavyPicture = "<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='4000'>";
    for (int i = 0; i < 100; ++i)
        heavyPicture += "<circle cx='" + QByteArray::number(i * 40) + "' cy='" + QByteArray::number(i * 7 % 4000)
            + "' r='1500' fill='none' stroke='red' stroke-width='9' stroke-dasharray='0.3 0.2'/>";
    heavyPicture += "</svg>";
    const QByteArray styled = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><style>"
        + repeatedPart("*,", 100'000) + "*{fill:red}</style>" + repeatedPart("<g>", 190) + "<rect width='20' height='20'/>"
        + repeatedPart("</g>", 190) + "</svg>";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a picture inside it of a hundred dashed circles",
         drawingSvgOf("<image width='40' height='20' xlink:href='data:image/svg+xml;base64," + heavyPicture.toBase64() + "'/>")},
        {"one style rule of many selectors over nested groups", styled},
        {"the same compressed", SvgFixtures::gzipped(QByteArray(styled).replace("fill:red", "fill:blue"))},
    };
    for (const Case& c : cases) {
        const auto svg = SvgImage::read(c.bytes);
        ASSERT_FALSE(svg.has_value()) << c.name;
        EXPECT_TRUE(saysTooCostly(svg.error())) << c.name << ": " << svg.error().description().toStdString();
    }
    const OtherDrawingProgram away;
    for (const Case& c : cases) {
        const auto again = SvgImage::read(c.bytes);
        ASSERT_FALSE(again.has_value()) << c.name;
        EXPECT_TRUE(saysTooCostly(again.error())) << c.name << ": " << again.error().description().toStdString();
    }
}

// Only a cost the document itself caused is held against it: a drawing program that crashed is
// told of and tried again; one that ran out of memory is not.
TEST(SvgDrawProcess, remembersAStopByALimitAndNotACrash)
{
    const QByteArray logo = drawingSvgOf("<rect width='40' height='20' fill='#963'/>");
    const Log::Capture log;
    {
        const OtherDrawingProgram crashing("kill -SEGV $$");
        const auto read = SvgImage::read(logo);
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().description().contains(QStringLiteral("its drawing program stopped on it")))
            << read.error().description().toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("its drawing program stopped on it")));
    const auto svg = SvgImage::read(logo);
    ASSERT_TRUE(svg.has_value()) << svg.error().description().toStdString();
    {
        const OtherDrawingProgram crashing("kill -SEGV $$");
        EXPECT_FALSE(svg->draw(QSize(40, 20), QImage::Format_ARGB32).has_value());
    }
    EXPECT_EQ(svg->draw(QSize(40, 20), QImage::Format_ARGB32)->pixelColor(20, 10), QColor(0x99, 0x66, 0x33));

    const QByteArray another = drawingSvgOf("<rect width='40' height='20' fill='#369'/>");
    {
        const OtherDrawingProgram outOfMemory("exit 86");
        const auto read = SvgImage::read(another);
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(saysTooCostly(read.error())) << read.error().description().toStdString();
    }
    const auto again = SvgImage::read(another);
    ASSERT_FALSE(again.has_value());
    EXPECT_TRUE(saysTooCostly(again.error())) << again.error().description().toStdString();
}

// A logo's drawing is paid once for each size: the cards and previews of a film that ask again
// get the same image without the drawing program.
TEST(SvgDrawProcess, drawsALogoOncePerSize)
{
    const auto svg = SvgImage::read(drawingSvgOf("<circle cx='20' cy='10' r='9' fill='#c60'/>"));
    ASSERT_TRUE(svg.has_value());
    const QImage first = svg->draw(QSize(80, 40), QImage::Format_ARGB32_Premultiplied).value();
    const OtherDrawingProgram away;
    const auto again = svg->draw(QSize(80, 40), QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(again.has_value()) << again.error().description().toStdString();
    EXPECT_EQ(*again, first);
    EXPECT_FALSE(svg->draw(QSize(60, 30), QImage::Format_ARGB32_Premultiplied).has_value());
}

// Where the kernel has no Landlock, the drawing program may open no file once it is confined: a
// logo's text in the generic families, or in none, is drawn all the same, as in the program's
// own process, not as empty boxes.
TEST(SvgDrawProcess, drawsALogosTextWhereTheKernelHasNoLandlock)
{
    const QSize size(160, 80);
    const SvgDrawRequest request{SvgDrawRequest::draw, size.width(), size.height(), QImage::Format_ARGB32_Premultiplied};
    for (const QByteArray family : {"sans-serif", "serif", "monospace", ""}) {
        const QByteArray logo = drawingSvgOf("<rect width='40' height='20' fill='#036'/><text x='2' y='14' "
                                             + (family.isEmpty() ? QByteArray() : "font-family='" + family + "' ")
                                             + "font-size='12' fill='white'>Q&amp;R</text>");
        const QImage expected = drawnHere(logo, size, QImage::Format_ARGB32_Premultiplied);
        for (const char* missing : {"landlock", "namespaces,landlock"}) {
            const std::string what = "'" + family.toStdString() + "' without " + missing;
            QProcess probe;
            probe.start(TestFixtures::readerProbeProgram(), {QStringLiteral("without"), QString::fromLatin1(missing),
                                                             QStringLiteral("run"), TestFixtures::svgDrawProgram()});
            ASSERT_TRUE(probe.waitForStarted());
            probe.write(reinterpret_cast<const char*>(&request), sizeof request);
            probe.write(logo);
            probe.closeWriteChannel();
            ASSERT_TRUE(probe.waitForFinished(120'000));
            ASSERT_EQ(probe.exitCode(), 0) << what << ": " << probe.readAllStandardError().toStdString();
            const QByteArray said = probe.readAllStandardOutput();
            SvgDrawReply reply;
            ASSERT_GE(said.size(), qsizetype(sizeof reply)) << what;
            std::memcpy(&reply, said.constData(), sizeof reply);
            ASSERT_EQ(said.size() - qsizetype(sizeof reply), qsizetype(reply.bytesPerLine) * reply.height) << what;
            const QImage drawn(reinterpret_cast<const uchar*>(said.constData()) + sizeof reply, reply.width, reply.height,
                               reply.bytesPerLine, QImage::Format(reply.format));
            EXPECT_EQ(drawn, expected) << what;
        }
    }
}

// A first logo on a fresh machine: fonts in a folder that no cache knows yet (as the user has just
// added them), where the user's cache holds no cache folder of fontconfig's yet or an empty one.
// The drawing program, which may write no file, draws the logo's text as the program does, and
// leaves nothing in any of fontconfig's cache folders, the user's or the system's.
TEST(SvgDrawProcess, drawsTheFirstLogoWhereNoFontCacheIsMadeYetAndLeavesNone)
{
    // This process's own fonts are read before the variables its readers are given change.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    const auto listed = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QString systemCache = QStringLiteral("/var/cache/fontconfig");
    const QStringList systemBefore = listed(systemCache);
    const QByteArray previousConfiguration = qgetenv("FONTCONFIG_FILE");
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    const auto putBack = qScopeGuard([&] {
        qputenv("FONTCONFIG_FILE", previousConfiguration);
        qputenv("XDG_CACHE_HOME", previousCache);
    });
    for (const bool folderMade : {false, true}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString fonts = folder.filePath(QStringLiteral("fonts"));
        const QString cache = folder.filePath(QStringLiteral("cache"));
        ASSERT_TRUE(QDir().mkpath(fonts));
        ASSERT_TRUE(QDir().mkpath(folderMade ? cache + QStringLiteral("/fontconfig") : cache));
        const QStringList cacheBefore = listed(cache);
        const QString configuration = folder.filePath(QStringLiteral("fonts.conf"));
        {
            QFile file(configuration);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<?xml version='1.0'?>\n<fontconfig>\n<include>"
                       + QFile::decodeName(previousConfiguration).toHtmlEscaped().toUtf8() + "</include>\n<dir>"
                       + fonts.toHtmlEscaped().toUtf8() + "</dir>\n</fontconfig>\n");
        }
        qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));

        const QByteArray logo = drawingSvgOf("<rect width='40' height='20' fill='#036'/><text x='2' y='14' "
                                             "font-size='12' fill='white'>"
                                             + QByteArray(folderMade ? "Again" : "First") + "</text>");
        const QSize size(160, 80);
        const auto drawn = SvgDrawProcess::draw(logo, size, QImage::Format_ARGB32_Premultiplied);
        ASSERT_TRUE(drawn.has_value()) << folderMade << ": " << drawn.error().description().toStdString();
        EXPECT_EQ(*drawn, drawnHere(logo, size, QImage::Format_ARGB32_Premultiplied)) << folderMade;
        EXPECT_EQ(listed(cache), cacheBefore) << folderMade;
        EXPECT_EQ(listed(cache + QStringLiteral("/fontconfig")), QStringList{}) << folderMade;
        EXPECT_EQ(listed(systemCache), systemBefore) << folderMade;
    }
}
