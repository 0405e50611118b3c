-- The session bench/ardour-gui-rest opens in Ardour's GUI: one stereo track a product, named
-- T1, T2, ..., each holding that product (QM_PLUGINS, separated by "|"; none when empty, then
-- QM_TRACKS empty tracks).
local here = debug.getinfo (1, "S").source:match ("^@(.*/)")
dofile (here .. "../tests/daw/session.lua")
start_dummy_engine ()

local plugins = {}
for name in string.gmatch (os.getenv ("QM_PLUGINS") or "", "[^|]+") do table.insert (plugins, name) end
local count = #plugins > 0 and #plugins or tonumber (os.getenv ("QM_TRACKS") or "7")

local s = create_session (os.getenv ("QM_SESSION_DIR"), "rest", 48000)
assert (s, "could not create the session")
for i = 1, count do
  local track = s:new_audio_track (2, 2, nil, 1, "T" .. i, ARDOUR.PresentationInfo.max_order,
                                   ARDOUR.TrackMode.Normal, true):front ()
  if plugins[i] then
    local plugin = ARDOUR.LuaAPI.new_plugin (s, plugins[i], ARDOUR.PluginType.VST3, "")
    assert (not plugin:isnil (), "the plug-in " .. plugins[i] .. " did not load")
    track:add_processor_by_index (plugin, 0, nil, true)
  end
end
s:save_state ("", false, false, false, false, false)
close_session ()
print ("CREATED")
