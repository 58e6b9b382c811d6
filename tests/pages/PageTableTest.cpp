// Every id of the page table gives its own page class carrying its id; other ids give none.
#include <gtest/gtest.h>

#include "document/KestruneDoc.h"
#include "pages/PageTable.h"
#include "shell/FormPage.h"
#include "shell/PageIds.h"

#include <memory>
#include <typeinfo>

TEST(PageTable, EveryIdGivesItsPage)
{
    CKestruneDoc doc;
    for (int id : torva::PageId::kCreationOrder) {
        std::unique_ptr<CFormPage> page(torva::CreatePage(id, doc, nullptr));
        ASSERT_NE(page, nullptr) << std::hex << id;
        EXPECT_NE(typeid(*page), typeid(CFormPage)) << std::hex << id << " gives the bare form";
        EXPECT_EQ(page->PageId(), id);
        EXPECT_EQ(&page->GetDocument(), &doc);
        EXPECT_FALSE(page->isVisible());
    }
    EXPECT_EQ(torva::CreatePage(0xE900, doc, nullptr), nullptr);
    EXPECT_EQ(torva::CreatePage(0xE911, doc, nullptr), nullptr);
}
