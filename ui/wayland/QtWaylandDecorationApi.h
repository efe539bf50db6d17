// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The two classes of Qt's Wayland client library that a title-bar plugin builds on, declared
// as Qt 6.4's QtWaylandClient defines them. Debian 12 ships the library but not its private
// headers; the declarations must match the library's exactly (virtual functions in this order),
// so CMake builds the title bar only against Qt 6.4. This header is not run through moc: the
// library holds the meta-objects of both classes.
#pragma once

#include <QtCore/QMargins>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtGui/QCursor>
#include <QtGui/QEventPoint>
#include <QtGui/QImage>
#include <QtWaylandClient/qtwaylandclientglobal.h>

class QPaintDevice;
class QWindow;

namespace QtWaylandClient {

class QWaylandInputDevice;

class Q_WAYLANDCLIENT_EXPORT QWaylandWindow {
public:
    void setMouseCursor(QWaylandInputDevice *device, const QCursor &cursor);
    void restoreMouseCursor(QWaylandInputDevice *device);
};

class Q_WAYLANDCLIENT_EXPORT QWaylandAbstractDecoration : public QObject {
    Q_OBJECT
public:
    enum MarginsType { Full, ShadowsExcluded, ShadowsOnly };

    QWaylandAbstractDecoration();
    ~QWaylandAbstractDecoration() override;

    void setWaylandWindow(QWaylandWindow *window);
    QWaylandWindow *waylandWindow() const;
    void update();
    bool isDirty() const;
    virtual QMargins margins(MarginsType marginsType = Full) const = 0;
    QWindow *window() const;
    const QImage &contentImage();
    virtual bool handleMouse(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                             Qt::MouseButtons b, Qt::KeyboardModifiers mods) = 0;
    virtual bool handleTouch(QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                             QEventPoint::State state, Qt::KeyboardModifiers mods) = 0;

protected:
    virtual void paint(QPaintDevice *device) = 0;
    void setMouseButtons(Qt::MouseButtons mb);
    void startResize(QWaylandInputDevice *inputDevice, Qt::Edges edges, Qt::MouseButtons buttons);
    void startMove(QWaylandInputDevice *inputDevice, Qt::MouseButtons buttons);
    void showWindowMenu(QWaylandInputDevice *inputDevice);
    bool isLeftClicked(Qt::MouseButtons newMouseButtonState);
    bool isRightClicked(Qt::MouseButtons newMouseButtonState);
    bool isLeftReleased(Qt::MouseButtons newMouseButtonState);
};

class Q_WAYLANDCLIENT_EXPORT QWaylandDecorationPlugin : public QObject {
    Q_OBJECT
public:
    explicit QWaylandDecorationPlugin(QObject *parent = nullptr);
    ~QWaylandDecorationPlugin() override;

    virtual QWaylandAbstractDecoration *create(const QString &key, const QStringList &paramList) = 0;
};

} // namespace QtWaylandClient

#define QWaylandDecorationFactoryInterface_iid "org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface.5.4"
