#pragma once

// Nodes of fixed shapes as Qt values and back (points, rectangles, uuids, translated texts,
// assets, times, UI dimensions), attribute flags, and a one-line display text of a node. Readers
// read the mirror; writers only send requests, and the mirror changes when the kernel answers.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <string>

class ValueNode;

namespace ValueGet {
bool Vector2(ValueNode* vnode, QPointF& point);
bool RectF(ValueNode* vnode, QRectF& rect);
bool Uuid(ValueNode* vnode, const char** uuid);
bool Text(ValueNode* vnode, QString& text);
bool Asset(ValueNode* vnode, QString& asset);
bool Time(ValueNode* vnode, double& seconds);
bool UVector2(ValueNode* vnode, QPointF& udim_x, QPointF& udim_y);
} // namespace ValueGet

namespace ValueSet {
bool Vector2(ValueNode* vnode, const QPointF& point);
bool RectF(ValueNode* vnode, const QRectF& rect);
bool Text(ValueNode* vnode, const QString& text);
bool Time(ValueNode* vnode, double seconds);
bool UVector2(ValueNode* vnode, const QPointF& udim_x, const QPointF& udim_y);
} // namespace ValueSet

namespace AttrGet {
bool RValue(const std::string& value, bool& out);
bool HIDE(const std::string& value, bool& out);
bool Compatible(const std::string& value, QStringList& out);
} // namespace AttrGet

// The display text of a node: a translated text, a bool, a string, a number, an enum constant, a
// struct as "{Name:text, ...}" or an array as "{a,b}". False when the node has none.
bool GetValueText(ValueNode* vnode, QString& text);
