#pragma once

// The small pieces the hosting and connection dialogs are built from.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace tavik::table::dialogs {

inline QLineEdit* textBox(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A password box: the text is never shown.
inline QLineEdit* passwordBox(QWidget* parent, const QString& name)
{
    QLineEdit* edit = textBox(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The label of a field: "lbl" and the field's name without its three-letter kind.
inline QLabel* fieldLabel(QWidget* parent, QWidget* field, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("lbl") + field->objectName().mid(3));
    label->setBuddy(field);
    return label;
}

inline void addRow(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// Where a dialog says what it refuses; hidden until then.
inline QLabel* errorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblError"));
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

inline QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace tavik::table::dialogs
