/*
 * Mirrors the store's save failure in a strip that shows and hides itself. Each saveStateChanged
 * signal leads to refresh(), which reads the failure afresh; the button only asks the store to
 * save, and the strip changes when the store reports back.
 */
#include "Features/Shared/SaveFailureBanner.h"

#include "Store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SaveFailureBanner::SaveFailureBanner(ProjectStore& store, QWidget* parent)
    : QFrame(parent)
    , m_store(store)
    , m_text(new QLabel)
    , m_tryAgain(new QPushButton(QStringLiteral("Try Again")))
{
    setObjectName(QStringLiteral("saveFailureBanner"));
    setAccessibleName(QStringLiteral("Changes not saved"));
    setStyleSheet(QStringLiteral("#saveFailureBanner { background: #6b1d1d; }"
                                 "#saveFailureBanner QLabel { color: #ffffff; }"));
    // The folder and the reason come from the system: never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_tryAgain->setAccessibleDescription(QStringLiteral("Saves the changes again now"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->addWidget(m_text, 1);
    row->addWidget(m_tryAgain);
    connect(m_tryAgain, &QPushButton::clicked, &m_store, [this] { m_store.saveNow(); });
    connect(&m_store, &ProjectStore::saveStateChanged, this, &SaveFailureBanner::refresh);
    // A failure that already stands when the strip is built shows at once, without waiting for the
    // next signal.
    refresh();
}

QString SaveFailureBanner::text() const
{
    return m_text->text();
}

void SaveFailureBanner::refresh()
{
    const std::optional<ProjectStore::SaveFailure>& failure = m_store.saveFailure();
    if (!failure) {
        m_text->clear();
        hide();
        return;
    }
    // Both values go into one arg() call, so a folder name that itself contains “%2” is not filled
    // in with the reason.
    m_text->setText(QStringLiteral("Your changes could not be saved in “%1”: %2. They are kept and will be saved "
                                   "as soon as the folder can be written; quitting before then loses them.")
                        .arg(failure->folder, failure->reason));
    // Replaces the general name from the label's point of view: a screen reader gets the whole
    // sentence.
    m_text->setAccessibleName(m_text->text());
    show();
}
