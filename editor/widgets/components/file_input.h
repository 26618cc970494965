#pragma once

// The asset-picking field: a button showing the chosen name, with a choose icon while nothing is
// chosen and a clear icon once a value is set. A click on the clear icon asks to clear; any other
// click asks to choose. The owner opens its own chooser and sets the text and value state.

#include <QPushButton>

#include <memory>

class FileInputPrivate;

class FileInput : public QPushButton
{
    Q_OBJECT

public:
    FileInput(const QString& text, bool hasValue, QWidget* parent = nullptr);
    ~FileInput() override;

    void setText(const QString& text);
    QString text() const;
    void setHasValue(bool hasValue);
    bool hasValue() const;
    void setChooseOnly(bool chooseOnly);
    void setTextAlignment(int alignment);
    void setIconSize(const QSize& size);
    bool loadChooseIcon(const QString& file);
    bool loadClearIcon(const QString& file);
    void setChooseIcon(const QPixmap& icon);
    void setClearIcon(const QPixmap& icon);
    void setEnabled(bool enabled);

signals:
    void FileSelectionClicked();
    void FileClearClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();

    std::unique_ptr<FileInputPrivate> d;
};
