"""The built-in plugins: folders, actions, texts in English and Simplified Chinese, and art.

Each action names its catalogue icon and its states. A state is (picture name, glyph); an action
whose picture is chosen at run time from its settings and the device (media keys, brightness,
page change, system volume, profile switch, application list) has one state with an empty
picture, and its plugin lists the pictures the run-time choice can name under `art`.
"""

import glyphs as g

KP = ["Keypad"]
KPK = ["Keypad", "Knob"]
KNOB = ["Knob"]
INFO = ["Keypad", "Information"]

# Accent colours, one per catalogue category.
BLUE, TEAL, ORANGE, GREEN, VIOLET, GOLD, RED, AMBER, SKY, GREY, INDIGO = (
    "#4DA3FF", "#2FC8A8", "#FF9F43", "#5BD16B", "#B48CFF", "#F2C14E", "#FF5A5F", "#FFC247", "#29B6F6", "#B0BEC5", "#8C9EFF")


def A(uuid, en, zh, tip_en, tip_zh, icon, states, controllers=KP, multi=True, visible=True):
    return dict(uuid=uuid, en=en, zh=zh, tip_en=tip_en, tip_zh=tip_zh, icon=icon, states=states,
                controllers=controllers, multi=multi, visible=visible)


def P(short, en, zh, desc_en, desc_zh, cat_en, cat_zh, accent, icon, actions, art=(), folder=None, code=None,
      code_lin=None):
    # code: the plugin's own script, written by hand and kept when the folder is redrawn;
    # code_lin: the name of a program of ours (tools/) that the build stages into the folder
    return dict(folder=folder or f"com.brenwick.kexora.{short}.kxPlugin", en=en, zh=zh, desc_en=desc_en, desc_zh=desc_zh,
                cat_en=cat_en, cat_zh=cat_zh, accent=accent, icon=icon, actions=actions, art=list(art), code=code,
                code_lin=code_lin)


K = "com.brenwick.kexora."
RUNTIME = [("", None)]  # one state whose picture is chosen at run time

# --- pictures chosen at run time ------------------------------------------------------------

MEDIA_KEYS = [  # index, name, glyph
    (0, "prev_track", g.prev_track), (1, "play_pause", g.play_pause), (2, "next_track", g.next_track),
    (3, "stop", g.stop_square), (4, "mute", g.quick_mute), (5, "volume_up", g.speaker_plus), (6, "volume_down", g.speaker_minus)]
MEDIA_EXTRA = [
    ("brightness_up", lambda: g.brightness(1)), ("brightness_down", lambda: g.brightness(-1)),
    ("contrast_up", lambda: g.contrast(1)), ("contrast_down", lambda: g.contrast(-1)), ("eject", g.eject),
    ("video_mirror", g.video_mirror), ("fast_forward", g.fast_forward), ("rewind", g.rewind),
    ("kbdbrightness_up", lambda: g.kbd_brightness(1)), ("kbdbrightness_down", lambda: g.kbd_brightness(-1)),
    ("kbdbacklight", g.kbd_backlight)]


def media_art():
    art = []
    for _, name, glyph in MEDIA_KEYS:
        base = f"btn_media_{name}"
        art += [(base, glyph, "tile"), (base + "_grey", glyph, "grey"), (base + "_Zatrek77pro", glyph, "pro"),
                (base + "_yiflan8Pro", glyph, "keyboard"), (base + "_png", glyph, "clear")]
    for name, glyph in MEDIA_EXTRA:
        art += [(f"btn_media_{name}", glyph, "tile"), (f"btn_media_{name}_grey", glyph, "grey")]
    art += [("btn_media_volume", g.speaker_waves, "tile"), ("btn_media_volume_grey", g.speaker_waves, "grey"),
            ("Zatrek77_btn_media_volume", g.speaker_waves, "knob"), ("Zatrek77_btn_media_volume_grey", g.speaker_waves, "knobgrey"),
            ("Zatrek77pro_btn_media_volume", g.speaker_waves, "knobpro"),
            ("Zatrek77_btn_media_play_pause", g.play_pause, "knob"), ("Zatrek77_btn_media_play_pause_grey", g.play_pause, "knobgrey"),
            ("Zatrek77pro_btn_media_play_pause", g.play_pause, "knobpro")]
    return art


def brightness_art():
    up, down = (lambda: g.key_brightness(1)), (lambda: g.key_brightness(-1))
    return [("btn_keybrightness_increase", up, "tile"), ("btn_keybrightness_increase_grey", up, "grey"),
            ("btn_keybrightness_increase_Zatrek77pro", up, "pro"), ("btn_keybrightness_increase_Zatrek77pro_grey", up, "grey"),
            ("btn_keybrightness_decrease", down, "tile"), ("btn_keybrightness_decrease_grey", down, "grey"),
            ("btn_keybrightness_decrease_Zatrek77pro", down, "pro"), ("btn_keybrightness_decrease_Zatrek77pro_grey", down, "grey"),
            ("Zatrek77_btn_keybrightness_increase", up, "knob"), ("Zatrek77_btn_keybrightness_increase_grey", up, "knobgrey"),
            ("Zatrek77pro_btn_keybrightness_increase", up, "knobpro"), ("Krezek7_btn_keybrightness_increase", up, "knob")]


def page_art():
    art = [("changePage", g.change_page, "tile"), ("changePage_grey", g.change_page, "grey")]
    for n in range(1, 11):
        glyph = (lambda n=n: g.page_number(n))
        art += [(f"page_{n}", glyph, "tile"), (f"Zatrek77_changePage{n}", glyph, "knob"), (f"Zatrek77_changePage{n}_grey", glyph, "knobgrey"),
                (f"Zatrek77pro_changePage{n}", glyph, "knobpro"), (f"Zatrek77pro_changePage{n}_grey", glyph, "knobgrey")]
    return art


def profile_art():
    art = []
    for base, glyph in (("btn_switchProfile", lambda: g.profile_switch(0)), ("prevProfile", lambda: g.profile_switch(-1)),
                        ("nextProfile", lambda: g.profile_switch(1))):
        art += [(base, glyph, "tile"), (base + "_Zatrek77pro", glyph, "pro"), (base + "_yiflan8Pro", glyph, "keyboard")]
    art += [("btn_switchProfile_knob", g.switch_profile_knob, "knob"), ("btn_switchProfile_knob_Zatrek77pro", g.switch_profile_knob, "knobpro"),
            ("btn_switchProfile_knob_yiflan8Pro", g.switch_profile_knob, "knobkeyboard"), ("Zatrek77_btn_switchProfile_knob", g.switch_profile_knob, "knob")]
    return art


KNOB_TRIGGER_ART = [("Zatrek77_Knob_btn_custom_trigger_hotkey", g.hotkey, "knob"),
                    ("Zatrek77_Knob_btn_custom_trigger_hotkey_grey", g.hotkey, "knobgrey"),
                    ("Zatrek77pro_Knob_btn_custom_trigger_hotkey", g.hotkey, "knobpro")]

TOUCHBAR = [  # name, English, Chinese, tooltip English, tooltip Chinese, glyph
    ("dispatchcenter", "Window Overview", "窗口总览", "Show all open windows", "显示所有打开的窗口", g.mission_control),
    ("focusonsearch", "Search", "搜索", "Open the system search", "打开系统搜索", g.magnifier),
    ("siri", "Voice Assistant", "语音助手", "Start the voice assistant", "启动语音助手", g.voice_orb),
    ("notificationcenter", "Notification Centre", "通知中心", "Show the notifications", "显示通知", g.notification_list),
    ("dndmode", "Do Not Disturb", "勿扰模式", "Turn do-not-disturb on or off", "开启或关闭勿扰模式", g.dnd),
    ("screenshot", "Screenshot", "截屏", "Take a screenshot", "截取屏幕", g.screenshot),
    ("dictation", "Dictation", "听写", "Start dictation", "开始听写", g.mic),
    ("inputmethod", "Input Method", "输入法", "Switch the input method", "切换输入法", g.input_method),
    ("launchpad", "Applications", "应用程序", "Show the applications", "显示应用程序", g.dots_grid),
    ("showdesktop", "Show Desktop", "显示桌面", "Show the desktop", "显示桌面", g.desktop),
    ("desktopsaver", "Screen Saver", "屏幕保护", "Start the screen saver", "启动屏幕保护程序", g.screensaver),
    ("screenlock", "Lock Screen", "锁定屏幕", "Lock the screen", "锁定屏幕", g.lock),
    ("sleep", "Sleep", "睡眠", "Put the computer to sleep", "让电脑进入睡眠", g.moon),
    ("increasescreenbrightness", "Brightness Up", "增加亮度", "Raise the screen brightness", "提高屏幕亮度", lambda: g.brightness(1)),
    ("decreasescreenbrightness", "Brightness Down", "降低亮度", "Lower the screen brightness", "降低屏幕亮度", lambda: g.brightness(-1)),
    ("previoustrack", "Previous Track", "上一曲", "Play the previous track", "播放上一曲", g.prev_track),
    ("fastrewind", "Rewind", "快退", "Rewind", "快退", g.rewind),
    ("playpause", "Play/Pause", "播放/暂停", "Play or pause", "播放或暂停", g.play_pause),
    ("fastforward", "Fast Forward", "快进", "Fast forward", "快进", g.fast_forward),
    ("nexttrack", "Next Track", "下一曲", "Play the next track", "播放下一曲", g.next_track),
    ("volumeup", "Volume Up", "音量加", "Raise the volume", "提高音量", g.speaker_plus),
    ("volumedown", "Volume Down", "音量减", "Lower the volume", "降低音量", g.speaker_minus),
    ("mute", "Mute", "静音", "Mute or unmute the sound", "静音或取消静音", g.quick_mute),
]

MONITOR = [  # type, English, Chinese, glyph
    ("memory", "Memory", "内存", g.ram),
    ("cpu", "CPU Usage", "CPU 占用", lambda: g.chip()),
    ("cpu.temperature", "CPU Temperature", "CPU 温度", lambda: g.small(g.chip(), x=-10, s=0.8) + g.thermometer()),
    ("Cpu_Clock", "CPU Clock", "CPU 频率", lambda: g.small(g.chip(), x=-12, y=-12, s=0.78) + g.gauge()),
    ("Cpu_Package_Power", "CPU Power", "CPU 功耗", lambda: g.small(g.chip(), x=-12, y=-12, s=0.78) + g.bolt(x=70, y=64, s=0.55)),
    ("NetWork", "Network Speed", "网速", g.updown),
    ("PhysicalDisk", "Disk Activity", "磁盘活动", g.disk),
    ("Gpu_Temperature", "GPU Temperature", "GPU 温度", lambda: g.small(g.gpu(), x=-10, s=0.8) + g.thermometer()),
    ("Gpu_Core_Clock", "GPU Core Clock", "GPU 核心频率", lambda: g.small(g.gpu(), x=-12, y=-12, s=0.78) + g.gauge()),
    ("Gpu_Core_Usage", "GPU Core Usage", "GPU 核心占用", lambda: g.small(g.gpu(), x=-12, y=-12, s=0.78) + g.bars()),
    ("Gpu_Memory_Clock", "GPU Memory Clock", "GPU 显存频率", lambda: g.small(g.ram(), x=-12, y=-12, s=0.78) + g.gauge()),
    ("Gpu_Memory_Usage", "GPU Memory Usage", "GPU 显存占用", lambda: g.small(g.ram(), x=-12, y=-12, s=0.78) + g.bars()),
]


def state(name, glyph):
    return [(name, glyph)]


PLUGINS = [
    P("profile.backtoparent", "Back", "返回", "Leaves a folder", "返回上一级", "Kexora", "Kexora", BLUE, g.back_arrow, [
        A(K + "profile.backtoparent", "Back", "返回", "Go back to the parent folder", "返回上一级文件夹", g.back_arrow,
          state("btn_back", g.back_arrow), multi=False, visible=False)]),
    P("profile.openchild", "Create Folder", "创建文件夹", "Opens a folder of keys", "打开一个按键文件夹", "Kexora", "Kexora", BLUE, g.folder, [
        A(K + "profile.openchild", "Create Folder", "创建文件夹", "Create a folder of keys", "创建一个按键文件夹", g.folder_open,
          state("btn_folder", g.folder_open), multi=False)]),
    P("profile.rotate", "Scene Shift", "切换配置", "Switches to another profile", "切换到另一个配置", "Kexora", "Kexora", BLUE, g.rotate_arrows, [
        A(K + "profile.rotate", "Scene Shift", "切换配置", "Switch to another preconfigured scenario", "切换到另一个预设场景", g.rotate_arrows,
          RUNTIME, KPK, multi=False)], art=profile_art()),
    P("page", "Pages", "页面", "Moves between the pages of a profile", "在配置的页面之间切换", "Kexora", "Kexora", BLUE, g.page, [
        A(K + "page.previous", "Previous Page", "上一页", "Go to the previous page", "切换到上一页", lambda: g.page_arrow(-1),
          state("btn_page_previous", lambda: g.page_arrow(-1)), multi=False),
        A(K + "page.next", "Next Page", "下一页", "Go to the next page", "切换到下一页", lambda: g.page_arrow(1),
          state("btn_page_next", lambda: g.page_arrow(1)), multi=False),
        A(K + "page.goto", "Go to Page", "跳转页面", "Go to a chosen page", "跳转到指定页面", g.page_goto,
          state("btn_page_goto", g.page_goto), multi=False),
        A(K + "page.indicator", "Page Indicator", "页面指示", "Show the number of the current page", "显示当前页码", g.page_indicator,
          state("btn_page_indicator", g.page_indicator), multi=False),
        # a knob's action: a turn steps through the pages, a press goes to the first
        A(K + "page.change", "Change Page", "切换页面", "Turn the pages; the key shows the page number", "翻页，按键显示页码", g.change_page,
          RUNTIME, KNOB, multi=False)], art=page_art()),
    P("device.brightness", "Key Brightness", "按键亮度", "Adjusts the keypad's brightness", "调节键盘的亮度", "Kexora", "Kexora", AMBER,
      lambda: g.key_brightness(1), [
        A(K + "device.brightness", "Key Brightness", "按键亮度", "Raise or lower the brightness of the keys", "提高或降低按键亮度",
          lambda: g.key_brightness(1), RUNTIME, KPK),
        A(K + "device.devsleep", "Keypad Sleep", "设备休眠", "Put the keypad to sleep", "让设备进入休眠", g.device_sleep,
          state("btn_device_sleep", g.device_sleep))], art=brightness_art()),
    P("quickcontrol", "Quick Controls", "快捷控制", "Controls of the computer", "电脑的快捷控制", "Quick Controls", "快捷控制", TEAL, g.sliders, [
        A(K + "quickcontrol.sleep", "Sleep", "睡眠", "Put the computer to sleep", "让电脑进入睡眠", g.moon, state("btn_qc_sleep", g.moon)),
        A(K + "hotkey.quickcontrol.switchscreen", "Switch Screen", "切换屏幕", "Switch the display mode", "切换显示模式", g.monitors_switch,
          state("btn_qc_switchscreen", g.monitors_switch)),
        A(K + "hotkey.quickcontrol.speechrecognition", "Speech Recognition", "语音识别", "Start speech recognition", "开始语音识别", g.speech,
          state("btn_qc_speech", g.speech)),
        A(K + "hotkey.quickcontrol.displaydesktop", "Show Desktop", "显示桌面", "Show the desktop", "显示桌面", g.desktop,
          state("btn_qc_desktop", g.desktop)),
        A(K + "hotkey.quickcontrol.mute", "Mute", "静音", "Mute or unmute the sound", "静音或取消静音", g.quick_mute, state("btn_qc_mute", g.quick_mute)),
        A(K + "hotkey.quickcontrol.volumedown", "Volume Down", "音量减", "Lower the volume", "降低音量", g.speaker_minus,
          state("btn_qc_volumedown", g.speaker_minus)),
        A(K + "hotkey.quickcontrol.volumeup", "Volume Up", "音量加", "Raise the volume", "提高音量", g.speaker_plus,
          state("btn_qc_volumeup", g.speaker_plus)),
        A(K + "quickcontrol.microphone", "Microphone", "麦克风", "Mute or unmute the microphone", "麦克风静音或取消静音", g.mic,
          [("micUnmuteDefaultAction", g.mic), ("micUnmuteDefaultAction_off", lambda: g.mic(True))], KPK)],
      art=[("Zatrek77_micUnmuteDefaultAction", g.mic, "knob"), ("Zatrek77_micUnmuteDefaultAction_off", lambda: g.mic(True), "knob"),
           ("Zatrek77Pro_micUnmuteDefaultAction", g.mic, "knobpro"), ("Zatrek77Pro_micUnmuteDefaultAction_off", lambda: g.mic(True), "knobpro")]),
    P("quicktool", "Quick Tools", "快捷工具", "Opens tools of the computer", "打开电脑的常用工具", "Quick Tools", "快捷工具", TEAL, g.toolbox, [
        A(K + "quicktool.calculator", "Calculator", "计算器", "Open the calculator", "打开计算器", g.calculator, state("btn_qt_calculator", g.calculator)),
        A(K + "hotkey.quicktool.emoticons", "Emoji", "表情符号", "Open the emoji picker", "打开表情符号面板", g.smiley, state("btn_qt_emoticons", g.smiley)),
        A(K + "hotkey.quicktool.notification", "Notifications", "通知", "Show the notifications", "显示通知", g.bell, state("btn_qt_notification", g.bell)),
        A(K + "hotkey.quicktool.taskmanager", "Task Manager", "任务管理器", "Open the task manager", "打开任务管理器", g.activity_window,
          state("btn_qt_taskmanager", g.activity_window)),
        A(K + "quicktool.controlpanel", "Settings", "设置", "Open the system settings", "打开系统设置", g.sliders, state("btn_qt_controlpanel", g.sliders)),
        A(K + "quicktool.mail", "Mail", "邮件", "Open the mail program", "打开邮件程序", g.envelope, state("btn_qt_mail", g.envelope)),
        A(K + "quicktool.music", "Music", "音乐", "Open the music player", "打开音乐播放器", g.note, state("btn_qt_music", g.note)),
        A(K + "quicktool.homepage", "Home Page", "主页", "Open the home page", "打开主页", g.house, state("btn_qt_homepage", g.house))]),
    P("browser", "Browser", "浏览器", "Browser keys", "浏览器按键", "Browser", "浏览器", TEAL, g.globe, [
        A(K + "hotkey.browser.back", "Back", "后退", "Go back a page", "返回上一页", lambda: g.browser_arrow(-1), state("btn_browser_back", lambda: g.browser_arrow(-1))),
        A(K + "hotkey.browser.forward", "Forward", "前进", "Go forward a page", "前进到下一页", lambda: g.browser_arrow(1), state("btn_browser_forward", lambda: g.browser_arrow(1))),
        A(K + "hotkey.browser.refresh", "Refresh", "刷新", "Reload the page", "重新加载页面", g.refresh, state("btn_browser_refresh", g.refresh)),
        A(K + "hotkey.browser.collect", "Bookmark", "收藏", "Bookmark the page", "收藏当前页面", g.bookmark_star, state("btn_browser_collect", g.bookmark_star))]),
    P("soundboard", "Audio Player", "音频播放器", "Plays sound files", "播放音频文件", "Audio Player", "音频播放器", ORANGE, g.note, [
        A(K + "soundboard.playaudio", "Play Audio", "播放音频", "Play a sound file", "播放一个音频文件", g.play_note, state("btn_play_audio", g.play_note)),
        A(K + "soundboard.stopaudioplay", "Stop Audio", "停止播放", "Stop every sound that plays", "停止所有正在播放的音频", g.stop_note,
          state("btn_stop_audio", g.stop_note))]),
    P("system.hotkey", "Hotkey", "快捷键", "Types key combinations", "模拟按键组合", "Toolbox", "工具箱", TEAL, g.hotkey, [
        A(K + "system.hotkey", "Hotkey", "快捷键", "Press a key combination", "模拟一个按键组合", g.hotkey,
          state("btn_custom_trigger_hotkey", g.hotkey), KPK),
        A(K + "system.super.hotkey", "Super Hotkey", "超级快捷键", "Press a key combination through the keypad", "通过设备模拟按键组合", g.super_hotkey,
          state("btn_super_hotkey", g.super_hotkey), KPK),
        A(K + "hardware.system.hotkey", "Keypad Hotkey", "硬件快捷键", "Press a key combination stored in the keypad", "由设备发送按键组合",
          g.hardware_hotkey, state("btn_hardware_hotkey", g.hardware_hotkey))],
      art=[("Zatrek77_btn_custom_trigger_hotkey", g.hotkey, "knob")] + KNOB_TRIGGER_ART),
    P("system.KnobOperatingGroup", "Knob Group", "旋钮操作组", "Groups actions on a knob", "在旋钮上组合多个操作", "Operation Flow", "操作流", GOLD,
      g.knob_group, [
        A(K + "system.KnobOperatingGroup", "Knob Group", "旋钮操作组", "Press to pick an action, turn to run it", "按下选择操作，旋转执行",
          g.knob_group, state("btn_knob_group", g.knob_group), KNOB, multi=False)], art=KNOB_TRIGGER_ART),
    P("system.hotkeySwitch", "Hotkey Switch", "快捷键切换", "Alternates between two hotkeys", "在两个快捷键之间切换", "Toolbox", "工具箱", TEAL,
      lambda: g.hotkey_switch(1), [
        A(K + "system.hotkeySwitch", "Hotkey Switch", "快捷键切换", "Press one hotkey, then the other", "交替执行两个快捷键",
          lambda: g.hotkey_switch(1), [("btn_hotkeySwitch_1", lambda: g.hotkey_switch(1)), ("btn_hotkeySwitch_2", lambda: g.hotkey_switch(2))])]),
    P("system.multimedia", "Multimedia", "多媒体", "Media and volume keys", "媒体与音量按键", "Toolbox", "工具箱", TEAL, g.play_pause, [
        A(K + "system.multimedia", "Multimedia", "多媒体", "Play, pause, skip and change the volume", "播放、暂停、切换曲目与调节音量", g.play_pause,
          RUNTIME, KPK),
        A(K + "system.volume", "System Volume", "系统音量", "Turn to change the volume, press to mute", "旋转调节音量，按下静音", g.speaker_waves,
          RUNTIME, KNOB)], art=media_art()),
    P("system.open", "Open", "打开", "Opens applications, files and folders", "打开应用、文件和文件夹", "Toolbox", "工具箱", TEAL, g.launch, [
        A(K + "system.open", "Open", "打开", "Open an app, file or folder", "打开应用、文件或文件夹", g.launch, state("btn_launch", g.launch)),
        A(K + "system.openApps", "Open Apps", "打开应用", "Open one of several applications", "打开多个应用中的一个", g.app_grid, RUNTIME)]),
    P("system.close", "Close", "关闭", "Closes applications", "关闭应用", "Toolbox", "工具箱", TEAL, g.window_close, [
        A(K + "system.close", "Close", "关闭", "Close an application", "关闭一个应用", g.window_close, state("btn_close_app", g.window_close))]),
    P("system.password", "Password", "密码", "Types passwords", "输入密码", "Toolbox", "工具箱", TEAL, g.password, [
        A(K + "system.password", "Password", "密码", "Type a password", "输入一段密码", g.password, state("btn_password", g.password)),
        A(K + "hardware.system.password", "Keypad Password", "硬件密码", "Type a password through the keypad", "通过设备输入密码",
          lambda: g.password(True), state("btn_hardware_password", lambda: g.password(True)))]),
    P("system.text", "Text", "文本", "Types text", "输入文本", "Toolbox", "工具箱", TEAL, g.text_glyph, [
        A(K + "system.text", "Text", "文本", "Type a text", "输入一段文本", g.text_glyph, state("btn_text", g.text_glyph)),
        A(K + "hardware.system.text", "Keypad Text", "硬件文本", "Type a text through the keypad", "通过设备输入文本",
          lambda: g.text_glyph(True), state("btn_hardware_text", lambda: g.text_glyph(True)))]),
    P("system.website", "Website", "网站", "Opens web addresses", "打开网址", "Toolbox", "工具箱", TEAL, g.globe, [
        A(K + "system.website", "Website", "网站", "Open a web address", "打开一个网址", g.globe, state("btn_website", g.globe))]),
    P("mouse.event", "Mouse", "鼠标", "Clicks, moves and scrolls", "点击、移动和滚动鼠标", "Toolbox", "工具箱", TEAL, g.mouse, [
        A(K + "mouse.event", "Mouse", "鼠标", "Click, move or scroll the mouse", "点击、移动或滚动鼠标", g.mouse, state("btn_mouse", g.mouse), KPK)]),
    P("multiactions", "Operation Flow", "操作流", "Runs several actions", "执行多个操作", "Operation Flow", "操作流", GOLD, g.steps, [
        A(K + "multiactions.routine", "Routine", "操作序列", "Run several actions one after the other", "依次执行多个操作", g.routine,
          state("btn_multi_routine", g.routine), multi=False),
        A(K + "multiactions.toggle", "Toggle", "切换操作", "Run the next action at each press", "每次按下执行下一个操作", lambda: g.toggle(True),
          state("btn_multi_toggle", lambda: g.toggle(True)), multi=False),
        A(K + "multiactions.random", "Random", "随机操作", "Run one of several actions by chance", "随机执行一个操作", g.dice,
          state("btn_multi_random", g.dice), multi=False),
        A(K + "multiactions.LunBo", "Carousel", "轮播", "Show the actions in turn and run the one shown", "轮流显示多个操作并执行当前显示的操作",
          g.carousel, state("btn_multi_carousel", g.carousel), multi=False),
        A(K + "multiactions.ActionWheel", "Action Wheel", "操作轮", "Turn the knob to pick an action, press to run it", "旋转选择操作，按下执行",
          g.wheel, state("btn_action_wheel", g.wheel), KNOB, multi=False),
        A(K + "multiactions.ActionTrigger", "Action Trigger", "操作触发器", "One action for a press and one for each turn", "按下与左右旋转各执行一个操作",
          g.trigger, state("btn_action_trigger", g.trigger), KNOB, multi=False)]),
    P("touchbar", "Touchbar", "Touchbar", "System functions", "系统功能", "Touchbar", "Touchbar", VIOLET, g.strip, [
        A(K + f"touchbar.{name}", en, zh, tip_en, tip_zh, glyph, state(f"btn_touchbar_{name}", glyph))
        for name, en, zh, tip_en, tip_zh, glyph in TOUCHBAR] + [
        # knob actions: turned they change the level; a key has the up, down and mute actions
        A(K + "touchbar.volume", "Volume", "音量", "Change the volume", "调节音量", g.volume_slider,
          state("volume/btn_media_volume_yiflan8_default", g.volume_slider), KNOB),
        A(K + "touchbar.screen.brightness", "Screen Brightness", "屏幕亮度", "Change the screen brightness", "调节屏幕亮度", g.brightness_slider,
          state("btn_touchbar_screen_brightness", g.brightness_slider), KNOB)]),
    P("obsstudio", "OBS Studio", "OBS Studio", "Controls recording and streaming", "控制录制与直播", "OBS Studio", "OBS Studio", RED,
      lambda: g.record(True), [
        A(K + "obsstudio.scene", "Scene", "场景", "Switch to a scene", "切换到一个场景", lambda: g.clapper(False),
          [("btn_obs_scene", lambda: g.clapper(False)), ("btn_obs_scene_on", lambda: g.clapper(True))]),
        A(K + "obsstudio.source", "Source", "来源", "Show or hide a source", "显示或隐藏一个来源", g.eye,
          [("btn_obs_source", g.eye), ("btn_obs_source_off", lambda: g.eye(True))]),
        A(K + "obsstudio.record", "Record", "录制", "Start or stop recording", "开始或停止录制", lambda: g.record(False),
          [("btn_obs_record", lambda: g.record(False)), ("btn_obs_record_on", lambda: g.record(True))]),
        A(K + "obsstudio.stream", "Stream", "直播", "Start or stop streaming", "开始或停止直播", lambda: g.broadcast(False),
          [("btn_obs_stream", lambda: g.broadcast(False)), ("btn_obs_stream_on", lambda: g.broadcast(True))]),
        A(K + "obsstudio.studiomode", "Studio Mode", "工作室模式", "Turn studio mode on or off", "开启或关闭工作室模式", lambda: g.studio_mode(False),
          [("btn_obs_studiomode", lambda: g.studio_mode(False)), ("btn_obs_studiomode_on", lambda: g.studio_mode(True))]),
        A(K + "obsstudio.transition", "Transition", "转场", "Run the transition", "执行转场", g.transition, state("btn_obs_transition", g.transition)),
        A(K + "obsstudio.virtualcamera", "Virtual Camera", "虚拟摄像机", "Start or stop the virtual camera", "开启或关闭虚拟摄像机",
          lambda: g.virtual_camera(False),
          [("btn_obs_virtualcamera", lambda: g.virtual_camera(False)), ("btn_obs_virtualcamera_on", lambda: g.virtual_camera(True))]),
        A(K + "obsstudio.screenshot", "Screenshot", "截图", "Save a picture of the output", "保存输出画面截图", g.camera, state("btn_obs_screenshot", g.camera)),
        A(K + "obsstudio.mixeraudio", "Audio Mixer", "音频混音器", "Mute or unmute an audio source", "静音或取消静音一个音频来源", lambda: g.mixer(False),
          [("btn_obs_mixeraudio", lambda: g.mixer(False)), ("btn_obs_mixeraudio_off", lambda: g.mixer(True))]),
        A(K + "obsstudio.shortcutup", "Shortcut Up", "快捷键增加", "Press the shortcut for up", "执行增加快捷键", lambda: g.shortcut(1),
          state("btn_obs_shortcutup", lambda: g.shortcut(1))),
        A(K + "obsstudio.shortcutdn", "Shortcut Down", "快捷键减少", "Press the shortcut for down", "执行减少快捷键", lambda: g.shortcut(-1),
          state("btn_obs_shortcutdn", lambda: g.shortcut(-1)))]),
    P("vmix", "vMix", "vMix", "Sends shortcuts to the video mixer", "向视频混合器发送快捷键", "vMix", "vMix", ORANGE, g.mixer_key, [
        A(K + "vmix.shortcut", "Shortcut", "快捷键", "Run a shortcut of the video mixer", "执行视频混合器的快捷键", g.mixer_key, state("btn_vmix_shortcut", g.mixer_key))]),
    P("youtube", "YouTube", "YouTube", "Live stream chat and viewers", "直播聊天与观众", "YouTube", "YouTube", RED, g.chat, [
        A(K + "youtube.chatmessage", "Chat Message", "聊天消息", "Post a message to the live chat", "向直播聊天发送消息", g.chat, state("btn_youtube_chat", g.chat)),
        A(K + "youtube.viewers", "Viewers", "观众人数", "Show the number of viewers", "显示观众人数", g.people, state("btn_youtube_viewers", g.people))]),
    P("network", "Network", "网络", "Sends network messages", "发送网络消息", "Network", "网络", SKY, g.nodes, [
        A(K + "network.udp", "UDP Message", "UDP 消息", "Send a UDP message", "发送一条 UDP 消息", g.nodes, state("btn_network_udp", g.nodes))], code="plugin.js"),
    P("system.monitor", "System Monitor", "系统监控", "Shows how busy the computer is", "显示电脑的运行状态", "System Monitor", "系统监控", GREEN, g.activity_window, [
        A(f"com.brenwick.stream.{name}", en, zh, f"Show the {en}", f"显示{zh}", glyph,
          state("btn_monitor_" + name.replace(".", "_").lower(), glyph), INFO) for name, en, zh, glyph in MONITOR],
      code_lin="kxsystemmonitor"),
    P("discord", "Voice Chat", "语音聊天", "Controls voice chat", "控制语音聊天", "Voice Chat", "语音聊天", INDIGO, g.headphones, [
        A(K + "discord.mute", "Mute", "闭麦", "Mute or unmute your microphone", "开关麦克风", g.mic,
          [("btn_voice_mute", g.mic), ("btn_voice_mute_on", lambda: g.mic(True))]),
        A(K + "discord.deaf", "Deafen", "关闭声音", "Stop or start hearing the others", "关闭或打开收听", g.headphones,
          [("btn_voice_deaf", g.headphones), ("btn_voice_deaf_on", lambda: g.headphones(True))]),
        A(K + "discord.voicechannel", "Voice Channel", "语音频道", "Join a voice channel", "加入语音频道", g.channel_speaker, state("btn_voice_channel", g.channel_speaker)),
        A(K + "discord.textchannel", "Text Channel", "文字频道", "Open a text channel", "打开文字频道", g.hash_sign, state("btn_text_channel", g.hash_sign)),
        A(K + "discord.notice", "Notifications", "通知", "Show new messages", "显示新消息", g.bell, state("btn_voice_notice", g.bell)),
        A(K + "discord.userVolumeControl", "User Volume", "用户音量", "Change the volume of a person", "调节某个人的音量", g.person_volume,
          state("btn_voice_user_volume", g.person_volume)),
        A(K + "discord.action1", "Quick Action", "快捷操作", "Run a chosen voice chat action", "执行所选的语音聊天操作", g.spark, state("btn_voice_action", g.spark)),
        A(K + "discord.setDevices", "Audio Devices", "音频设备", "Choose the input and output devices", "选择输入和输出设备", g.headset_gear,
          state("btn_voice_devices", g.headset_gear))], folder="com.velmora.kexora.discord.kxPlugin"),
    P("device.yiflan8proLED+-", "Keyboard Lights", "键盘灯光", "Keyboard light controls", "键盘灯光控制", "LED", "LED", AMBER, g.bulb, [
        A(K + "device.yiflan8proLED+", "Light Up", "灯光增亮", "Raise the light brightness", "提高灯光亮度", lambda: g.bulb_mark(1), state("btn_led_up", lambda: g.bulb_mark(1))),
        A(K + "device.yiflan8proLED-", "Light Down", "灯光减暗", "Lower the light brightness", "降低灯光亮度", lambda: g.bulb_mark(-1), state("btn_led_down", lambda: g.bulb_mark(-1))),
        A(K + "device.yiflan8proLEDSPEED+", "Light Speed Up", "灯效加速", "Make the light effect faster", "加快灯光效果", lambda: g.speed(1), state("btn_led_speed_up", lambda: g.speed(1))),
        A(K + "device.yiflan8proLEDSPEED-", "Light Speed Down", "灯效减速", "Make the light effect slower", "减慢灯光效果", lambda: g.speed(-1), state("btn_led_speed_down", lambda: g.speed(-1))),
        A(K + "device.yiflan8proLEDMODECHANGE", "Light Mode", "灯效模式", "Switch to the next light effect", "切换到下一个灯光效果", g.bulb_cycle, state("btn_led_mode", g.bulb_cycle)),
        A(K + "device.yiflan8proWinqMac", "Win/Mac Layout", "Win/Mac 切换", "Switch the keyboard between layouts", "切换键盘布局", lambda: g.os_label("WIN"),
          [("btn_layout_win", lambda: g.os_label("WIN")), ("btn_layout_mac", lambda: g.os_label("MAC"))])]),
    P("plain.text", "Plain Text", "纯文本", "Shows a text", "显示一段文本", "Plain text", "纯文本", GREY, g.document, [
        A(K + "plain.text", "Plain Text", "纯文本", "Show a text on the key", "在按键上显示文本", g.document, state("btn_plain_text", g.document))]),
]

# The catalogue's category icons, compiled into the application.
CATEGORY_ICONS = [("kexora", g.keypad_grid, BLUE), ("system", g.toolbox, TEAL), ("soundboard", g.note, ORANGE),
                  ("pluginIcon", g.activity_window, GREEN), ("touchbar", g.strip, VIOLET), ("multiAction", g.steps, GOLD),
                  ("obsstudio", lambda: g.record(True), RED), ("network", g.nodes, SKY), ("plainText", g.document, GREY),
                  ("customplugin", g.puzzle, GREY)]
