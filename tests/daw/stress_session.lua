-- Creates the session the window stress test opens in Ardour's GUI: one track holding the
-- plug-in. Arguments come from the environment so the shell wrapper decides every path.
local dir = os.getenv ("QM_SESSION_DIR")
local pluginName = os.getenv ("QM_PLUGIN")
local trackName = os.getenv ("QM_TRACK")

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Silence")
backend:set_sample_rate (48000)
AudioEngine:start (false)

local s = create_session (dir, "stress", 48000)
assert (s, "could not create the session")
local track = s:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (s, pluginName, ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the plug-in did not load")
track:add_processor_by_index (plugin, 0, nil, true)
s:save_state ("", false, false, false, false, false)
close_session ()
print ("CREATED")
