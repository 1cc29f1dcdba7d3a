#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Platform/FileRef.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The form row's content for one brand file: with a file, its name (middle-truncated) and
// "Clear"; without one, a single button that opens the file panel. A chosen file is copied into
// the brand-asset folder and the reference to the copy is handed on; when the copy fails the
// file is referenced where it is, the failure logged and nothing shown. Main thread.
class BrandAssetField : public QWidget {
    Q_OBJECT
public:
    BrandAssetField(QString label, QString prompt, QList<BrandFileType> types, const BrandEditorKit& kit,
                    QWidget* parent = nullptr);

    // Shows the record's value; the field keeps no other state.
    void setRef(const std::optional<FileRef>& ref);
    std::function<void(std::optional<FileRef>)> onChange;

    QPushButton* pickButton() const { return m_pick; }
    QPushButton* clearButton() const { return m_clear; }
    QLabel* nameLabel() const { return m_name; }
    // The whole name the label truncates.
    QString shownName() const { return m_fullName; }

    // What a picked file becomes: the copy's reference, else the file in place.
    static FileRef imported(const QString& pickedPath);
    // The file panel's name filter for the types, in their order.
    static QString nameFilter(const QList<BrandFileType>& types);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick();
    void elide();

    QList<BrandFileType> m_types;
    BrandEditorKit::FileChooser m_choose;
    QLabel* m_name;
    QPushButton* m_clear;
    QPushButton* m_pick;
    QString m_fullName;
};
