#pragma once

// The editor's process-wide message hub: any part of the editor emits a signal here and any other
// part connects to it, so windows, docks, kernel notification handlers and services never hold
// pointers to each other. It lives on the GUI thread; receivers connected with the default type run
// inside the emission when it happens there.
//
// (The file is not called signal.h: on the editor's include path that name would hide the C
// library's <signal.h> from every file that includes it, gtest's among them.)

#include <QJsonObject>
#include <QModelIndex>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>

class ValueNode;

class Signal : public QObject
{
    Q_OBJECT
public:
    // The hub, made on first use and destroyed at exit.
    static Signal* GetInst();

signals:
    void onAppOpened(const char* game_name);
    void onGameLoadStart();
    void onGameLoadProgressChanged(QString info, int progress);
    void onGameOpened();
    void onAutoSaveMinute(int v);
    void onFocusItem(std::string module, std::string item);
    void onFocusClear();
    void onFocusValueNode(ValueNode* valueNode);
    void onUnfocusValueNode(ValueNode* valueNode);
    void onAddItem(std::string module, std::string item);
    void onDelItem(std::string module, std::string item);
    void onModifyFlagChanged(bool modified, std::string module = std::string());
    void openInstanceMenu();
    void openInstancePlusMenu(QModelIndex index);
    void clearMapSelected();
    void openMenu(QString focus_class);
    void showProgressWin(QString title, QString text);
    void updateReqCount(bool fin, int rmn, int tot);
    void updateReqCount(bool fin, int rmn, int tot, QString text);
    void reqCount(bool fin, double d);
    void setSelectBtnState(QString mode);
    void setMoveBtnState(QString mode);
    void setReplaceBtnState(QString mode);
    void setFillBtnState(QString mode);
    void setDeleteBtnState(QString mode);
    void SetBtnsState(std::string key, bool state);
    void SetBtnsChecked(std::string key, bool state);
    void DestroyTerrain();
    void onTerrainSaved();
    void tagChanged(std::string module);
    void showSceneMenu();
    void doLoginBusiness(bool needLoginAgain);
    void openReleaseGamePanel(bool betaMode);
    void processDeleteBetaGame(QString gameId);
    void forcedToLogout();
    void showMsg(QString msg);
    void loggingStatus(bool status, QString name);
    void singnalsClearWheelValue();
    void sceneRegionUp();
    void getSceneRegion(QJsonObject jsonObj);
    void sceneRegionFinish();
    void sceneRegionUnFinish();
    void setBirthPos(QJsonObject jsonObj);
    void qAppQuit();
    void aboutToQuit();
    void uploadCallBack(bool ok);
    void pOpenTriggerAction(QString module_, std::string cfg);
    void pOpenTriggerActionAndCopy(QString module);
    void showModuleDockCreatorTab(QString module_s);
    void deleteMap();
    void openFile();
    void syncCameraPos(QJsonObject pos);
    void addBlockList();
    void addRegion();
    void openTriggerNode(ValueNode* trigger);
    void openNode(std::string module, std::string item, std::string name, bool append = false);
    void openGraph(std::string item, std::string name, bool append = false);
    void onProgress();
    void onProgressUserCancele();
    void onFileModify(std::string full_name);
    void onFocusLayoutItem(std::string item);
    void onFocusUIWidget(ValueNode* vnode);
    void onLayoutDuplicate();
    void syncUIWidgetRect(std::string id, QRectF rectf);
    void addUIWidgets(QStringList id_list);
    void layoutPathChanged();
    void onDel();
    // Receivers with background save work keep the references and add their work to total and
    // what is done of it to progress, on the GUI thread, while the save runs.
    void onAnsyncSaveStarted(bool open_dialog, int& progress, int& total);
    void onSaveFinished(bool succ);
    void onCanUndoRedo(bool can_undo, bool can_redo);
    void onSoundEnd2D(int id);
    void onCleanPropertyDock();
    void onResetSceneView();
    void onResetActorView();
    void onResetUiView();
    void onResetEffectView();
    void ChangeEditorBackground(QString editor, QString data, int index);
    void ChangeEditorResolution();
    void EditorResolution(int index);
    void onComponentPageNavigated(std::string module);
    void onAlignTriggerAction(bool isChecked);
    void changeGizmoAction(QString instance, bool isSupported);
    void onMapNameChanged(QString text);
    void onForwardMap(std::string active_map);
    void onForwardFolder(ValueNode* node);
    void dropToStorage();
    void dropFromStorage();
    void onFileDeleted(QString filename);
    void effectRefresh(QString path);
    void aboutToResetSceneEditor();
    void aboutToResetActorEditor();
    void aboutToResetUIEditor();
    void onPathConfigAdded(QString filePath, QVariant v);
    void onPathConfigRemoved(QStringList filePaths);
    void onReimportFbx(QString path);
    void onReselectFbxFile();
    void onFileRenamed(QString oldPath, QString newPath);
    void skipUserGuide();
    void showMoreUserGuide();
    void showUserGuide(int index);

private:
    Signal() = default;
};
