"""The in-level interface: the player HUD (switched on with the player) and the panels canvas
(objective, pause, extra-time offer, result panels, the remote panel, the black fade layer)."""

from common import ui, rect, stretch, image, text, button, label_button, obj

H = "UI"  # operations live on UIManager on the GameSystems object
SYS = "GameSystems"


def tool_button(name, label, color, active=False, scale=None):
    # Tool buttons start at the context button's place at the bottom right; the dock (ToolDock)
    # keeps the one the current task takes there and moves any other shown one up its column.
    return label_button(name, rect((1, 1), (170, 110), (-125, -100)), label,
                        SYS, None, color=color, size=26, active=active, scale=scale)


def hints():
    """The first-time hints (FirstHints): a dim layer that takes a tap to go on, the ring around
    the spot a hint is about, its bubble and a Skip control; all hidden until a hint shows."""
    return obj("Hints", components=[stretch(), {
        "type": "FirstHints", "Catcher": "HUD/Hints/Catcher", "Spot": "HUD/Hints/Spot",
        "Bubble": "HUD/Hints/Bubble", "Text": "HUD/Hints/Bubble/Text",
        "SkipControl": "HUD/Hints/SkipBtn"}], children=[
        ui("Catcher", stretch(), image("#00000066"), button("HUD/Hints", "FirstHints.NextBtn"), active=False),
        ui("Spot", rect((0, 0), (200, 200)), image("#FFD166DD", sprite="ui/crosshair_target.png", raycast=False),
           active=False),
        ui("Bubble", rect((0, 0), (700, 112)), image("#FFD166F2", raycast=False), active=False, children=[
            ui("Text", rect((0, 0), (-24, 64), (0, 8), (0.5, 0), anchor_max=(1, 0)), text("", 28, "#1D3557FF", bold=True)),
            ui("Tap", rect((0, 1), (-24, 30), (0, -8), (0.5, 1), anchor_max=(1, 1)), text("Tap to go on", 20, "#1D3557FF"))]),
        label_button("SkipBtn", rect((0.5, 0), (360, 60), (0, 170)), "Skip hints", "HUD/Hints", "FirstHints.SkipBtn",
                     color="#264653EE", size=24, active=False),
    ])


def hud(task_lists):
    """The player HUD canvas; `task_lists` are the per-level task list objects (inactive)."""
    # The touch kit: a stick where the left thumb lands, drag-to-look on the right half.
    return obj("HUD", components=[{"type": "Canvas", "enabled": False, "sortOrder": 0}, stretch(),
                                  {"type": "TouchControls"}], children=[
        # Stealth teachers: the chase vignette under everything, and a mark per teacher ("?", "!").
        ui("Vignette", stretch(), image("#FFFFFFFF", sprite="ui/vignette.png", raycast=False), active=False),
        obj("AlertMarks", components=[stretch(), {
            "type": "StealthHud", "Marks": [f"HUD/AlertMarks/Mark {k}" for k in range(3)],
            "Vignette": "HUD/Vignette", "Banner": "HUD/TeacherProjection"}], children=[
            ui(f"Mark {k}", rect((0.5, 0.5), (80, 90)), text("?", 72, "#FFD133FF", bold=True), active=False)
            for k in range(3)]),
        # Open arms at rest, a ring with a dot on a usable prop (CollectableObjects sets the look).
        ui("Crosshair", rect((0.5, 0.5), (34, 34)), image("#FFFFFFFF", sprite="ui/crosshair.png", raycast=False)),
        ui("TimeBack", rect((0.5, 0), (180, 64), (0, 44)), image("#00000088", raycast=False), children=[
            ui("TimeText", stretch(), text("00:00", 40, "#FFFFFFFF", bold=True))]),
        ui("TaskBack", rect((0, 0), (520, 76), (280, 46)), image("#00000088", raycast=False), children=[
            ui("TaskText", rect((0, 0), (-24, 0), (12, 0), (0, 0), anchor_max=(1, 1)), text("", 24, "#FFFFFFFF", "MiddleLeft"))]),
        label_button("PauseBtn", rect((1, 0), (110, 70), (-75, 50)), "II", SYS, "UIManager.PauseBtn",
                     color="#264653DD", size=34),
        # Right of the task list (whose entries reach x = 480), under the clock.
        ui("TeacherProjection", rect((0.5, 0), (360, 44), (60, 106)), image("#E6394699", raycast=False),
           active=False, children=[ui("Warning", stretch(), text("A teacher is about!", 24, "#FFFFFFFF"))]),
        # Captions of the sound cues, at the bottom centre: above the gameplay banner, between the
        # stick and the tools.
        ui("Subtitles", rect((0.5, 1), (620, 84), (0, -124)), image("#000000B0", raycast=False),
           {"type": "Subtitles", "Line": "HUD/Subtitles/Line"}, children=[
            ui("Line", stretch(), text("", 24, "#FFFFFFFF"))]),
        hints(),  # under the tools, so a tool on offer takes its tap while a hint waits
        obj("Tools", components=[stretch(), {"type": "ToolDock"}], children=[
            tool_button("HandBtn", "Hand", "#2A9D8FEE"),
            tool_button("PlierBtn", "Pliers", "#E76F51EE"),
            tool_button("CallBtn", "Call", "#8338ECEE"),
            tool_button("BirdNoiseBtn", "Tweet", "#F4A261EE"),
            tool_button("PlaySongsBtn", "Songs", "#FF006EEE", active=True, scale=0),
        ]),
        obj("TaskLists", components=[stretch()], children=task_lists),
    ])


def task_list(name, texts):
    """One level's task entries (an image each), shown at the top left under the task line."""
    # Each entry pops and shows its tick when its task is done (TaskEntryPop); its mark at the
    # left tells the states apart by shape: an arrow for the current task, an open circle for
    # a later one (a done one has its tick).
    entries = []
    for i, t in enumerate(texts):
        entries.append(ui(f"Task {i + 1}", rect((0, 0), (460, 50), (250, 114 + i * 56)), image("#2A9D8FDD"),
                          {"type": "TaskEntryPop", "Label": "./Label", "Tick": "./Tick", "Mark": "./Mark"},
                          children=[ui("Label", rect((0, 0), (-84, 0), (38, 0), (0, 0), anchor_max=(1, 1)),
                                       text(f"{i + 1}. {t}", 18, "#FFFFFFFF", "MiddleLeft")),
                                    ui("Mark", rect((0, 0.5), (30, 44), (20, 0)), text("\u25cb", 22, "#FFFFFFFF", bold=True)),
                                    ui("Tick", rect((1, 0.5), (44, 44), (-26, 0)),
                                       text("\u2713", 32, "#FFD166FF", bold=True), active=False, scale=0)]))
    return obj(name, active=False, components=[stretch()], children=entries)


def panel(name, color="#1D3557F0", size=(760, 460)):
    return rect((0.5, 0.5), size), image(color)


MODAL = {"type": "ModalLayer"}  # banner ads are drawn below a panel that carries it


def panels():
    def btn(name, label, call, pos, color="#3A86FFFF", scale=None, width=250):
        return label_button(name, rect((0.5, 0.5), (width, 70), pos), label, SYS, f"UIManager.{call}",
                            color=color, scale=scale, size=28)

    objective = ui("ObjectivePanelStart", *panel("ObjectivePanelStart"), MODAL, children=[
        ui("ObjectiveText", rect((0.5, 0.5), (720, 310), (0, -58)), text("", 28, "#F1FAEEFF")),
        btn("SkipBtn", "Skip", "SkipBtnClick", (-150, 168), "#E63946FF", width=280),
        btn("CloseBtn", "Got it", "CloseStartObjectivePanelBtn", (150, 168), "#2A9D8FFF", width=280),
    ])
    pause = ui("PausePanel", *panel("PausePanel"), MODAL, active=False, children=[
        ui("Title", rect((0.5, 0.5), (600, 80), (0, -150)), text("Paused", 54, "#FFFFFFFF", bold=True)),
        btn("ResumeBtn", "Resume", "ResumeBtn", (0, -30), "#2A9D8FFF"),
        btn("RestartBtn", "Restart", "RestartBtn", (0, 60)),
        btn("MainMenuBtn", "Main menu", "MainMenuBtn", (0, 150), "#6D6875FF"),
    ])
    # Watch shows whether a rewarded video is ready; pressed without one, the message line says
    # so (RewardedVideoControl.Pressed runs before UIManager.WatchVideo).
    watch = btn("WatchBtn", "Watch", "WatchVideo", (-140, 120), "#2A9D8FFF")
    watch["components"][2]["onClick"].insert(0, {"target": ".", "call": "RewardedVideoControl.Pressed"})
    watch["components"].append({
        "type": "RewardedVideoControl", "Label": "./Label", "Graphic": ".",
        "Message": "Panels/WatchVideoPanel/Message", "ReadyText": "Watch", "NotReadyText": "No video yet",
        "ReadyColor": "#2A9D8FFF", "NotReadyColor": "#5C6B73FF"})
    offer = ui("WatchVideoPanel", *panel("WatchVideoPanel"), MODAL, active=False, children=[
        ui("Title", rect((0.5, 0.5), (700, 150), (0, -120)),
           text("Time is up! Watch a video for 40 more seconds?", 34, "#FFFFFFFF", bold=True)),
        ui("Message", rect((0.5, 0.5), (680, 40), (0, 35)), text("", 28, "#F4A261FF", bold=True)),
        watch,
        btn("NoThanksBtn", "No thanks", "NoThanks", (140, 120), "#E63946FF"),
    ])
    # Result panels: content (child 0) and its elements grow from their scene scale to 1.
    complete = ui("LevelCompletePanel", stretch(), image("#00000000", raycast=False), MODAL, active=False, children=[
        ui("Content", *panel("Content", "#2A9D8FF0", (760, 480)), scale=0.3, children=[
            ui("Title", rect((0.5, 0.5), (640, 90), (0, -150)), text("Pranked it!", 60, "#FFFFFFFF", bold=True),
               scale=0),
            obj("Buttons", scale=0, components=[stretch()], children=[
                btn("MainMenuBtn", "Main menu", "MainMenuBtn", (-140, 140), "#6D6875FF"),
                btn("RestartBtn", "Replay", "RestartBtn", (140, 140)),
            ]),
            btn("NextBtn", "Next level", "NextBtn", (0, 50), "#F4A261FF", scale=0, width=320),
        ]),
    ])
    failed = ui("LevelFailed", stretch(), image("#00000000", raycast=False), MODAL, active=False, children=[
        ui("Content", *panel("Content", "#9D0208F0", (760, 480)), scale=0.3, children=[
            ui("Title", rect((0.5, 0.5), (640, 90), (0, -150)), text("Caught!", 60, "#FFFFFFFF", bold=True), scale=0),
            obj("Buttons", scale=0, components=[stretch()], children=[
                btn("MainMenuBtn", "Main menu", "MainMenuBtn", (-140, 140), "#6D6875FF"),
                btn("RestartBtn", "Try again", "RestartBtn", (140, 140)),
            ]),
        ]),
    ])
    # The award of either result panel: "Score" and "Coins", each with its value counting up
    # (ResultCounter); hidden until a panel opens.
    def award(label, value, x):
        return ui(f"{label}Column", rect((0.5, 0.5), (260, 110), (x, 0)), children=[
            ui(f"{label}Label", rect((0.5, 0.5), (260, 34), (0, -36)), text(label, 26, "#F1FAEEFF", bold=True)),
            ui(value, rect((0.5, 0.5), (260, 70), (0, 18)), text("0", 48, "#FFD166FF", bold=True))])

    score = ui("ScoreBadge", rect((0.5, 0.5), (600, 110), (0, -50)), image("#00000000", raycast=False),
               {"type": "ResultCounter", "ScoreText": "Panels/ScoreBadge/ScoreColumn/ScoreWinText",
                "CoinsText": "Panels/ScoreBadge/CoinsColumn/CoinsText"},
               active=False, children=[award("Score", "ScoreWinText", -140), award("Coins", "CoinsText", 140)])
    remote = ui("RemotePanel", rect((0, 1), (300, 120), (170, -230)), image("#3A0CA3EE"), scale=0, children=[
        ui("Label", stretch(), text("Remote found: tap Songs!", 24, "#FFFFFFFF"))])
    black = ui("BlackImage", stretch(), image("#00000000", raycast=False))
    return obj("Panels", components=[{"type": "Canvas", "sortOrder": 10}, stretch()], children=[
        remote, objective, pause, offer, complete, failed, score, black,
    ])


def ui_manager_fields():
    """UIManager's references into the two canvases."""
    return {
        "type": "UIManager",
        "MainCamera": "Cameras/MainCamera", "MainCameraSolid": "Cameras/MainCameraSolid",
        "TeacherProjection": "HUD/TeacherProjection", "Gdata": "GameData",
        "BlackImage": "Panels/BlackImage", "LevelCompletePanel": "Panels/LevelCompletePanel",
        "PausePanel": "Panels/PausePanel", "LevelFailed": "Panels/LevelFailed",
        "ObjectivePanelStart": "Panels/ObjectivePanelStart", "WatchVideoPanel": "Panels/WatchVideoPanel",
        "RemotePanel": "Panels/RemotePanel",
        "HandBtn": "HUD/Tools/HandBtn", "PlierBtn": "HUD/Tools/PlierBtn", "CallBtn": "HUD/Tools/CallBtn",
        "BirdNoiseBtn": "HUD/Tools/BirdNoiseBtn", "PlaySongsBtn": "HUD/Tools/PlaySongsBtn",
        "TimeText": "HUD/TimeBack/TimeText", "TaskText": "HUD/TaskBack/TaskText",
        "ScoreWinText": "Panels/ScoreBadge/ScoreColumn/ScoreWinText",
        "ResultCounter": "Panels/ScoreBadge",
    }
