#pragma once
// The fault report's memo: its text is the report's lines and nothing else, so selecting
// and copying gives them exactly; each line's meaning stands beside it in a column of
// its own that is drawn, not part of the text.

#include <QPlainTextEdit>
#include <QStringList>

namespace dp {

class FaultReportMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FaultReportMemo(QWidget* parent = nullptr);

    static constexpr int kMeaningWidth = 370;

    // One meaning per line of the text, in order.
    void setMeanings(const QStringList& meanings);
    const QStringList& meanings() const { return meanings_; }
    QWidget* meaningArea() const { return area_; }

    // The meanings of the lines now in view, with the top of each line in the area.
    struct Row {
        int top;
        QString meaning;
    };
    QList<Row> visibleRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MeaningArea;
    QWidget* area_ = nullptr;
    QStringList meanings_;
};

}  // namespace dp
