-- Creates the session the GUI tests (ardour_gui.sh) open in Ardour's GUI: one track holding the
-- plug-in. Arguments come from the environment so the shell wrapper decides every path.
local dir = os.getenv ("QM_SESSION_DIR")
local pluginName = os.getenv ("QM_PLUGIN")
local trackName = os.getenv ("QM_TRACK")

dofile (debug.getinfo (1, "S").source:match ("^@(.*/)") .. "session.lua")
start_dummy_engine ()
local s, track = new_session_with_track (dir, "stress", trackName)
local plugin = ARDOUR.LuaAPI.new_plugin (s, pluginName, ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the plug-in did not load")
track:add_processor_by_index (plugin, 0, nil, true)
s:save_state ("", false, false, false, false, false)
close_session ()
print ("CREATED")
