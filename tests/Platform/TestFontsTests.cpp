#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Set for the child below: the font configuration its parent test program was given.
constexpr char kParentFonts[] = "QUINTARA_PARENT_FONTS";

}  // namespace

// A test program run as a child of the case below, with font settings of its caller's own.
TEST(TestFontsChildTest, drawsWithTheTestsFontsAndHandsThemOn)
{
    const QString parentFonts = qEnvironmentVariable(kParentFonts);
    if (parentFonts.isEmpty())
        GTEST_SKIP() << "runs only as the child of TestFontsTest";
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Inter", "DejaVu Sans Mono", "Lato", "GFS Didot"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
    // What the programs a test starts (the real program, the smoke tests' desktop) are given.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    EXPECT_EQ(environment.value(QStringLiteral("FONTCONFIG_FILE")).toStdString(), parentFonts.toStdString());
    EXPECT_FALSE(environment.contains(QStringLiteral("FONTCONFIG_PATH")));
    EXPECT_FALSE(environment.contains(QStringLiteral("FONTCONFIG_SYSROOT")));
    EXPECT_EQ(environment.value(QStringLiteral("FC_LANG")).toStdString(), "en");
}

// Whatever a developer's shell says about fonts, a test program draws with the tests' own.
TEST(TestFontsTest, aTestProgramKeepsToTheTestsFontsWhateverItsCallerSets)
{
    const QString own = qEnvironmentVariable("FONTCONFIG_FILE");
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(QFileInfo(own).absolutePath(), QCoreApplication::applicationDirPath());

    // A configuration without a single font, offered every way fontconfig takes one.
    QTemporaryDir caller;
    ASSERT_TRUE(caller.isValid());
    QFile fontless(caller.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(fontless.open(QIODevice::WriteOnly));
    fontless.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    fontless.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontless.fileName());
    environment.insert(QStringLiteral("FONTCONFIG_PATH"), caller.path());
    environment.insert(QStringLiteral("FONTCONFIG_SYSROOT"), caller.filePath(QStringLiteral("root")));
    environment.insert(QStringLiteral("FC_LANG"), QStringLiteral("ja"));
    environment.insert(QString::fromLatin1(kParentFonts), own);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TestFontsChildTest.*")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const std::string output = QString::fromUtf8(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[       OK ] TestFontsChildTest.drawsWithTheTestsFontsAndHandsThemOn"), std::string::npos)
        << output;
}
