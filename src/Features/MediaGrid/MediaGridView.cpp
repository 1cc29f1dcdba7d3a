#include "Features/MediaGrid/MediaGridView.h"

#include "App/UndoManager.h"
#include "Models/Listing/Project.h"

class MediaGridView::Private {
public:
    UndoManager localUndo;
    QSet<QUuid> selection;
    std::optional<int> anchor;
    std::optional<int> cursor;
    bool tagCaptureArmed = false;
    std::function<bool(QKeyEvent&)> keyHandler;
    MediaGridDragController* drag = nullptr;
};

MediaGridView::MediaGridView(MediaGridBinding binding, GridInputs inputs, QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)), m_inputs(inputs), d(std::make_unique<Private>())
{
}

MediaGridView::~MediaGridView() = default;

UndoManager& MediaGridView::undoManager() const { return m_binding.undo ? *m_binding.undo : d->localUndo; }
QList<ProjectPhoto> MediaGridView::lanePhotos() const { return {}; }
QList<QUuid> MediaGridView::laneIDs() const { return {}; }
QList<QUuid> MediaGridView::visibleIDs() const { return {}; }
bool MediaGridView::displayIsVirtual() const { return false; }
int MediaGridView::columnCount() const { return 1; }
QSet<QUuid> MediaGridView::selection() const { return d->selection; }
QList<QUuid> MediaGridView::selectedInOrder() const { return {}; }
void MediaGridView::setSelection(const QSet<QUuid>& ids) { d->selection = ids; }
std::optional<int> MediaGridView::cursorIndex() const { return d->cursor; }
void MediaGridView::setCursorIndex(std::optional<int> index) { d->cursor = index; }
std::optional<int> MediaGridView::selectionAnchor() const { return d->anchor; }
void MediaGridView::setSelectionAnchor(std::optional<int> index) { d->anchor = index; }
void MediaGridView::clearSelection() { d->selection.clear(), d->anchor.reset(), d->cursor.reset(); }
void MediaGridView::moveCursor(int, bool) {}
void MediaGridView::openCursorDetail() {}
void MediaGridView::scrollToItem(const QUuid&) {}
void MediaGridView::applyManualZone(const QString&, const QList<QUuid>&) {}
void MediaGridView::setRoom(const QString&, const QUuid&) {}
void MediaGridView::setOverlay(const std::optional<QString>&, const QUuid&) {}
void MediaGridView::requestCustomOverlay(const QUuid&) {}
void MediaGridView::requestTrim(const QUuid&) {}
bool MediaGridView::tagCaptureArmed() const { return d->tagCaptureArmed; }
void MediaGridView::setTagCaptureArmed(bool armed) { d->tagCaptureArmed = armed; }
void MediaGridView::setKeyHandler(std::function<bool(QKeyEvent&)> handler) { d->keyHandler = std::move(handler); }
void MediaGridView::setDragController(MediaGridDragController* controller) { d->drag = controller; }
void MediaGridView::setRowWidget(Row, QWidget* widget) { delete widget; }
QWidget* MediaGridView::tileWidget(const QUuid&) const { return nullptr; }
void MediaGridView::refresh() {}
