-- Renders two seconds of a generator through the plug-in in a headless Ardour session and saves
-- it. Arguments come from the environment so the shell wrapper decides every path.
local dir = os.getenv ("QM_SESSION_DIR")
local pluginName = os.getenv ("QM_PLUGIN")
local sourceName = os.getenv ("QM_SOURCE")
local parameterName = os.getenv ("QM_PARAMETER")
local parameterValue = tonumber (os.getenv ("QM_VALUE"))
local presetId = os.getenv ("QM_PRESET")

dofile (debug.getinfo (1, "S").source:match ("^@(.*/)") .. "session.lua")
start_dummy_engine ()
local s, track = new_session_with_track (dir, "render", "source")
track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (s, sourceName), 0, nil, true)
local plugin = ARDOUR.LuaAPI.new_plugin (s, pluginName, ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the plug-in did not load")
track:add_processor_by_index (plugin, 1, nil, true)

if parameterName ~= "" then
  local insert = plugin:to_insert ():plugin (0)
  local found = 0
  for i = 0, insert:parameter_count () - 1 do
    if insert:parameter_label (i) == parameterName then
      assert (ARDOUR.LuaAPI.set_processor_param (plugin, i, parameterValue), "parameter refused")
      found = found + 1
    end
  end
  assert (found == 1, found .. " parameters named " .. parameterName)
end

local export = s:simple_export ()
export:set_name ("render")
export:set_folder (dir .. "/out")
export:set_range (0, 96000)
assert (export:set_preset (presetId), "export preset missing")
assert (export:run_export (), "export failed")
-- Ardour's export can return while its process thread still feeds the export channels; tearing
-- them down then corrupts Ardour's heap when a plug-in makes each cycle take a while. Stopping
-- the engine first leaves nothing running into them.
AudioEngine:stop (false)
export = nil
collectgarbage ()
s:save_state ("", false, false, false, false, false)
close_session ()
print ("RENDERED")
