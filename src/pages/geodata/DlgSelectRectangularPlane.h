#pragma once
// The modal dialog "平面直角座標系番号の選択": the engineer picks the site's zone from the zone grid
// or by clicking the zone map. The caller sets the zone index (0..18, -1 for none) before the dialog
// runs and reads it after "OK".
#include <QDialog>
#include <QPoint>
#include <QString>

#include <vector>

#include "geodata/ZoneOutlines.h"

class CExpButton;
class CSpread7;
class QLabel;
class QPushButton;

class CDlgSelectRectangularPlane : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 399, IDC_ZONE_GRID = 8066, IDC_HELP = 8067, IDC_ZONE_AREA = 8068, IDC_ZONE_MAP = 8072 };
    static constexpr int kMapSide = 500;

    explicit CDlgSelectRectangularPlane(QWidget* parent = nullptr);

    // The zone index: 0..18, or -1 for none.
    int m_nZoneIndex = -1;
    // The zone outline table; empty: "SystemData/keiarea.csv" in the program folder.
    QString m_strOutlineFile;
    std::vector<CDPoly> m_outlines;

    // Fills the grid from the zone index and reads the outlines (run by exec before the dialog shows).
    void OnInitDialog();
    int exec() override;

    void CheckSelectedZone();
    void ColorZoneRows();
    void ShowZoneArea();
    void UncheckZones();
    void ReadSelectedZone();
    // Handlers, public so that the behaviour can be driven directly.
    void OnZoneGridClicked(int col, int row);
    // A click at the point in pixels of the zone map.
    void OnStnClickedZoneMap(const QPoint& pictureXY);
    void OnBnClickedHelp();

    CSpread7* m_grid = nullptr;
    CExpButton* m_btnHelp = nullptr;
    QLabel* m_lblArea = nullptr;
    QLabel* m_picMap = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
};
