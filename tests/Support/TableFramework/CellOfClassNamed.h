// A new cell of a registered cell class, made by its name as the data sources make
// them (the name is also its reuse identifier), and framed. A test fails when the
// name makes no cell of the class asked for. Header only (include
// "Support/TableFramework/CellOfClassNamed.h").
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

template <class Cell>
std::shared_ptr<Cell> cellOfClassNamed(const char* className, double width, double height) {
    auto cell = std::dynamic_pointer_cast<Cell>(TableViewCell::cellOfClass(NSClassFromString(className), className));
    EXPECT_TRUE(cell) << className;
    if (cell) cell->setFrame(CGRectMake(0, 0, width, height));
    return cell;
}
