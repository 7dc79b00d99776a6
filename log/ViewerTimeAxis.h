#pragma once
// One time axis for the viewer's two charts: their plotting areas share left and
// right edges whatever their legends hold, a zoom or drag on one moves the other, and
// the view spans the whole log until the user chooses another; a double click on
// either chart hands it back.

#include <QObject>

#include <functional>

#include <qcustomplot.h>

namespace dp {

class ViewerChart;

class ViewerTimeAxis : public QObject {
    Q_OBJECT
public:
    // wholeLog gives the times the charts span; an empty log gives an invalid range
    // (lower > upper) and leaves the view as it is.
    ViewerTimeAxis(ViewerChart* first, ViewerChart* second, std::function<QCPRange()> wholeLog);

    // Both charts to the whole log, unless the user has chosen a view.
    void Fit();
    // Whole log and value axes 0..100 on both charts; the view follows the log again.
    void RestoreWholeLog();
    bool UserView() const { return userView_; }
    // Pans both charts so that t is in sight; true when the view moved.
    bool KeepInView(double t);

private:
    // The other chart takes a range one chart was given.
    void Follow(ViewerChart* to, const QCPRange& range);
    void AlignPlotEdges(ViewerChart* replotting);
    void SetBoth(const QCPRange& range);

    ViewerChart* first_;
    ViewerChart* second_;
    std::function<QCPRange()> wholeLog_;
    bool userView_ = false;
    bool ours_ = false;  // range changes made here are not the user's
};

}  // namespace dp
