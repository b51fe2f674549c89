// The design table both front ends are built from: the rules every row must keep.
#include "core/form_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace tormela {
namespace {

const ControlDesign* find(const std::string& name) {
    for (const ControlDesign& design : Form1Design)
        if (name == design.name)
            return &design;
    return nullptr;
}

TEST(FormDesignTest, NamesAndTabIndicesAreUnique) {
    std::set<std::string> names;
    std::set<int> tabs;
    for (const ControlDesign& design : Form1Design) {
        EXPECT_TRUE(names.insert(design.name).second) << design.name;
        EXPECT_TRUE(tabs.insert(design.tabIndex).second) << design.name;
    }
    // Tab indices 0 … 22, so the order a front end sorts them in is the window's.
    EXPECT_EQ(*tabs.begin(), 0);
    EXPECT_EQ(*tabs.rbegin(), int(Form1Design.size()) - 1);
}

TEST(FormDesignTest, EveryControlLiesInsideTheClientArea) {
    for (const ControlDesign& design : Form1Design) {
        EXPECT_GE(design.left, 0) << design.name;
        EXPECT_GE(design.top, 0) << design.name;
        EXPECT_LE(design.left + design.width, Form1ClientWidth) << design.name;
        EXPECT_LE(design.top + design.height, Form1ClientHeight) << design.name;
    }
}

TEST(FormDesignTest, CaptionsNameTextBoxesAndFocusStartsInTheFirstName) {
    int buddies = 0;
    for (const ControlDesign& design : Form1Design) {
        if (!design.buddy)
            continue;
        ++buddies;
        EXPECT_EQ(design.kind, ControlKind::Label) << design.name;
        const ControlDesign* box = find(design.buddy);
        ASSERT_NE(box, nullptr) << design.buddy;
        EXPECT_EQ(box->kind, ControlKind::TextBox) << design.buddy;
    }
    EXPECT_EQ(buddies, 4);
    const auto first =
        std::min_element(Form1Design.begin(), Form1Design.end(),
                         [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
    EXPECT_STREQ(first->name, "Name_1");
    // The two result labels start empty, everything else that shows text has one.
    EXPECT_EQ(find("Label5")->text, nullptr);
    EXPECT_EQ(find("Label7")->text, nullptr);
    EXPECT_EQ(find("Picture1")->width, CanvasSideTwips);
}

} // namespace
} // namespace tormela
