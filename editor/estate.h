#pragma once

// Typed access to the scene-interaction state that the editor kernel keeps in the tree
// "TREE_ID_SCENE_STATE". Nothing is cached: getters read the mirrored nodes, setters send
// assignments, and the signals come only when the kernel's notifications change the mirror.

#include <QObject>
#include <QRectF>
#include <QString>

#include <string>

class ValueNode;
class ValueTree;

enum PICKER_MODE
{
    emPICKER_MODE_NODE = 0,
    emPICKER_MODE_SELECT = 1,
    emPICKER_MODE_BOX = 2
};

enum GIZMO_TYPE
{
    emGIZMO_TYPE_NONE = 0,
    emGIZMO_TYPE_TRANSLATE = 1,
    emGIZMO_TYPE_ROTATE = 2,
    emGIZMO_TYPE_SCALE = 3
};

class EditState : public QObject
{
    Q_OBJECT

public:
    static EditState& GetInst();

    // Mirrors the tree and wires the listeners; false when the tree cannot be mirrored or a
    // listened node is missing (what was wired stays wired).
    bool Init();

    // What a click in the scene places, and what it picks for an editor waiting for a pick: the
    // mode goes first, the data only when the mode was taken. A terrain tool would be deselected
    // first; terrain tools come with the scene editor, so none is active before it exists.
    bool SetScenePlacer(const std::string& mode, const std::string& data);
    bool SetSceneSelector(const std::string& mode, const std::string& data);
    bool GetScenePlacer(std::string& mode, std::string& data);
    bool SwitchGizmo(int type);
    bool SetPickerMode(int mode);
    int GetPickerMode();
    int GetGizmo();
    bool SetGizmoMode(int mode);
    int GetGizmoMode();
    void ToggleGizmoMode();
    bool SetGizmoMoveStep(double step);
    double GetGizmoMoveStep();
    bool SetEnableGizmoMoveStep(bool flag);
    bool SetGizmoRotateStep(unsigned int step);
    unsigned int GetGizmoRotateStep();
    bool SetEnableGizmoRotateStep(bool flag);
    bool SetActiveMap(const std::string& map);
    bool GetActiveMap(std::string& map);
    bool SetEnable(bool flag);
    bool GetEnable();
    bool SetPartAlign(bool flag);
    bool SetInstantfixedState(bool state);
    bool SetShowAllConstraint(bool show);
    bool SetInstanceAlignSetting(const std::string& key, double value);
    bool SetInstanceAlignSetting(const std::string& key, double x, double y, double z);
    bool GetOperatorItemEnable(const QString& name);
    void SetPbType(ValueNode* node);
    bool SetPartPlaceSetting(const std::string& key, const std::string& field, const std::string& text);
    bool SetPartPlaceColor(const std::string& key, const std::string& field, double r, double g, double b);
    bool GetPartPlaceSetting(const std::string& key, const std::string& field, std::string& text);
    bool GetPartPlaceColor(const std::string& key, const std::string& field, double& r, double& g, double& b);

signals:
    void onRectPickStateChanged(bool state);
    void onRectPickRegionChanged(QRectF rect);
    void onActiveMapChanged(std::string active_map);
    void onPlacerChanged(std::string mode, std::string data);
    void onPointPickStateChanged(bool state);
    void onPickerModeChanged(PICKER_MODE mode);
    void onGizmoModeChanged(GIZMO_TYPE mode);
    void onEnableChanged(bool flag);
    void onGizmoMoveStepChanged(double step);
    void onGizmoRotateStepChanged(unsigned int step);
    void onAlignActivationChanged(bool state);

private:
    EditState();

    ValueNode* Root() const;
    // The root's child key, or null (logged under the caller's name by the caller).
    ValueNode* Child(const char* key) const;
    ValueNode* PartPlaceEntry(const std::string& key) const;

    void OnFocus(ValueNode* node);
    bool SetScenePick(const char* key, const std::string& mode, const std::string& data);

    ValueTree* scene_ = nullptr;
    int stored_mode_ = -1;
};
