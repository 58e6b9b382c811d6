#pragma once
// The empty view shown until the first page switch hides it for the rest of the run.
#include "shell/FormPage.h"

class CKestruneView : public CFormPage {
    Q_OBJECT
public:
    static constexpr int kViewId = 0xE900;
    explicit CKestruneView(CKestruneDoc& doc, QWidget* parent = nullptr) : CFormPage(doc, kViewId, parent) {}
};
