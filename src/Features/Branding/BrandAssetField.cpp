/*
 * Turns a picked file into a reference and hands it to the owner through onChange, with the field
 * acting only as a view of the owner's value. Neither a pick nor a clear changes what the row
 * shows: the owner stores the new value and calls setRef, which switches between the name with
 * Clear and the pick button. A pick goes through the kit's chooser, or the panel below when the
 * kit has none, and then through imported before onChange runs.
 */
#include "Features/Branding/BrandAssetField.h"

#include "Platform/Log.h"
#include "Support/BrandAssetStore.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The parent is the timer's context as well as the dialog's owner, so a widget destroyed before
// the event loop turns cancels the request.
void openBrandFilePanel(QWidget* parent, const QList<BrandFileType>& types, std::function<void(QString)> chosen)
{
    // Non-blocking, and after the button's click has returned.
    QTimer::singleShot(0, parent, [parent, types, chosen = std::move(chosen)] {
        auto* dialog = new QFileDialog(parent);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(BrandAssetField::nameFilter(types));
        // Frees the dialog after a cancel too; otherwise each opening would leave one more child
        // on the parent until that dies.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) {
            if (!path.isEmpty())
                chosen(path);
        });
        dialog->open();
    });
}

}  // namespace

BrandAssetField::BrandAssetField(QString label, QString prompt, QList<BrandFileType> types, const BrandEditorKit& kit,
                                 QWidget* parent)
    : QWidget(parent)
    , m_types(std::move(types))
    , m_choose(kit.chooseFile ? kit.chooseFile : BrandEditorKit::FileChooser(openBrandFilePanel))
    , m_name(new QLabel)
    , m_clear(new QPushButton(QStringLiteral("Clear")))
    , m_pick(new QPushButton(prompt))
{
    setAccessibleName(label);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMinimumWidth(40);
    // Ignored keeps a long file name from widening the form: the label takes the width the row can
    // spare and elide fits the text to it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_clear->setAccessibleName(QStringLiteral("Clear %1").arg(label));
    m_pick->setAccessibleName(QStringLiteral("%1: %2").arg(label, prompt));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_name, 1);
    row->addWidget(m_clear);
    row->addWidget(m_pick);
    row->addStretch(0);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (onChange)
            onChange(std::nullopt);
    });
    connect(m_pick, &QPushButton::clicked, this, &BrandAssetField::pick);
    // Starts in the empty state, so Clear and the pick button don't show together before the owner
    // supplies a value.
    setRef(std::nullopt);
}

void BrandAssetField::setRef(const std::optional<FileRef>& ref)
{
    m_fullName = ref ? ref->displayName.value_or(QFileInfo(ref->path).fileName()) : QString();
    m_name->setVisible(bool(ref));
    m_clear->setVisible(bool(ref));
    m_pick->setVisible(!ref);
    m_name->setToolTip(m_fullName);
    elide();
}

void BrandAssetField::pick()
{
    // The chooser answers later, when the form may already have been rebuilt, so the callback
    // holds a guarded pointer instead of this.
    QPointer<BrandAssetField> self(this);
    m_choose(this, m_types, [self](const QString& path) {
        if (!self || path.isEmpty())
            return;
        const FileRef ref = imported(path);
        if (self->onChange)
            self->onChange(ref);
    });
}

FileRef BrandAssetField::imported(const QString& pickedPath)
{
    auto copy = BrandAssetStore::importAsset(pickedPath);
    if (copy)
        return *copy;
    Log::warning(QStringLiteral("Quintara: brand file kept in place: %1").arg(copy.error().description()));
    return FileRef::make(pickedPath);
}

QString BrandAssetField::nameFilter(const QList<BrandFileType>& types)
{
    QStringList patterns;
    for (BrandFileType type : types) {
        switch (type) {
        case BrandFileType::png:
            patterns << QStringLiteral("*.png");
            break;
        case BrandFileType::jpeg:
            patterns << QStringLiteral("*.jpg") << QStringLiteral("*.jpeg");
            break;
        case BrandFileType::heic:
            patterns << QStringLiteral("*.heic") << QStringLiteral("*.heif");
            break;
        }
    }
    // Upper-case extensions too: the panel's matching is case-sensitive on Linux.
    QStringList both = patterns;
    // Walks patterns while appending to the separate list, as growing the list being walked would
    // invalidate the loop. For png and jpeg the result is "Images (*.png *.jpg *.jpeg *.PNG *.JPG
    // *.JPEG)".
    for (const QString& pattern : patterns)
        both << pattern.toUpper();
    return QStringLiteral("Images (%1)").arg(both.join(u' '));
}

void BrandAssetField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

// Starts from m_fullName rather than the label's text, which may already be shortened, so a wider
// row brings the dropped characters back.
void BrandAssetField::elide()
{
    const int width = std::max(40, m_name->width());
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideMiddle, width));
}
