// The roles our painted widgets have for assistive tools: the meter is a progress bar, the
// case circle an indicator, the brace a picture. Without them they would be anonymous panes.
#pragma once

class QWidget;

namespace widgets {

// Installs the accessibility factory once; the widgets' constructors call it.
void InstallAccessibleRoles();

// Each control under window that has a hint (status tip) gets it as its accessible
// description, unless it has one.
void DescribeByHints(QWidget* window);

}  // namespace widgets
